#pragma once
// "自定义字段": the administrator defines the hospital's own fields of the patient and stay
// records: a list per record, and the chosen definition's group, order, editor kind, name,
// caption, default, required flag, choices (one "key=value" a line) or look-up. The window shows
// and asks; TCustomFieldDefinitions saves, and the database checks.

#include "package/db/customfield.h"
#include "package/ui/dform.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

class TCustomFieldsDialog : public TDForm {
    Q_OBJECT
public:
    explicit TCustomFieldsDialog(QWidget* parent = nullptr);

    QComboBox* TableBox() const { return table_; }
    QTableWidget* List() const { return list_; }
    // Reads the record's definitions again; the first is chosen.
    void Reload();
    // The buttons' work, answering whether it was done (a refusal is shown).
    void NewDefinition();
    bool SaveDefinition();
    bool DeleteDefinition();
    // The form's inputs, and a definition into them.
    TCustomField Entered() const;
    void Show(const TCustomField& field);

private:
    QWidget* BuildForm();
    void ShowRow(int row);
    QString TableCode() const;

    QList<TCustomField> fields_;
    int id_ = 0;
    QComboBox* table_ = nullptr;
    QTableWidget* list_ = nullptr;
    QLineEdit* group_ = nullptr;
    QSpinBox* order_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* caption_ = nullptr;
    QLineEdit* defValue_ = nullptr;
    QCheckBox* required_ = nullptr;
    QLineEdit* dataRows_ = nullptr;
    QCheckBox* dateOnly_ = nullptr;
    QPlainTextEdit* choices_ = nullptr;
    QPlainTextEdit* searchSql_ = nullptr;
    QLineEdit* keyId_ = nullptr;
    QLineEdit* keyValue_ = nullptr;
};
