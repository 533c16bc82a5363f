#pragma once
// "合约单位管理" (function 302): the tree of contract-unit classes, the units of the current
// class in a list, and the commands on both (units: 新增, 编辑, 删除, 查找, 刷新 with F5; classes:
// 新增同级分类, 新增子分类, 编辑分类, 删除分类). The window shows and asks; TUnitClasses reads,
// prepares the dialogs and deletes, the dialogs check and save.

#include "package/features/units/unitclasses.h"
#include "package/ui/cform.h"
#include "package/ui/commandset.h"

class QAction;
class QTreeWidget;
class TQnDataGrid;

class TFrmQNPatient_BAQ1 : public TCForm {
    Q_OBJECT
public:
    explicit TFrmQNPatient_BAQ1(QWidget* parent = nullptr);

    void AfterConstruction() override;

    TUnitClasses& Data() { return data_; }
    TQnDataGrid* Grid() const { return grid_; }
    QTreeWidget* Tree() const { return tree_; }
    QAction* Action(const QString& name) const;

    void Refresh();
    void ChooseClass(int classId);
    void AddUnit();
    void EditUnit();
    void DeleteUnit();
    void AddClass(bool child);
    void EditClass();
    void DeleteClass();
    void Find();

protected:
    void FirstShow() override;

private:
    QAction* AddAction(const QString& name, const QString& caption, const std::function<void()>& slot);
    void BuildMenus(class QToolBar& tools);
    void BuildLists(class QSplitter& split);
    void ShowTree();
    void ShowState();

    TUnitClasses data_;
    QTreeWidget* tree_ = nullptr;
    TQnDataGrid* grid_ = nullptr;
    TCommandSet commands_;
    bool showingTree_ = false;
};
