#pragma once
// The registration's required-field settings ("必输项目设置"): for each input of the registration
// window whether it is shown, required and editable ("基本设置") and the input method it switches
// to ("输入法设置"). Required rows are drawn in red; the fixed rows stay required and shown.

#include "package/features/admission/requiredfields.h"
#include "package/ui/dform.h"

#include <functional>

class QTabBar;
class QTableWidget;
class QTableWidgetItem;

class Tfrm_InHosAllFields : public TDForm {
    Q_OBJECT
public:
    // The columns of the table; each page shows some of them.
    enum TColumn { ColVisible, ColSelected, ColDes, ColCanEdit, ColIme, ColCount };

    // kind: 0 admission, 1 to 3 the observation windows (the program the settings go under).
    explicit Tfrm_InHosAllFields(int kind = 0, QWidget* parent = nullptr);

    // The caller's settings ("FieldName=S;E;V;") and input methods ("FieldName=name").
    void Fill(const QStringList& settings, const QStringList& inputMethods);
    TRequiredFields& Fields() { return fields_; }
    QTableWidget* Table() const { return table_; }
    QTabBar* Tabs() const { return tabs_; }

    // "全选", "反选".
    void SelectAll();
    void InvertSelection();
    // "保存": saves, says how it went, and closes with OK either way.
    void Save();

private:
    void BuildRows();
    void ShowRows();
    void ShowRow(int row);
    void ShowPage(int page);
    void OnItemChanged(QTableWidgetItem* item);

    TRequiredFields fields_;
    QTabBar* tabs_ = nullptr;
    QTableWidget* table_ = nullptr;
    bool showing_ = false;
};

// Opens the window modally with the caller's settings and input methods; after OK the caller's
// refresh runs (the registration reads its settings again).
void ShowRequiredFields(const QStringList& settings, const QStringList& inputMethods,
                        const std::function<void()>& refresh, int kind, QWidget* parent = nullptr);
