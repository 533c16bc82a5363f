#pragma once
// The patient register ("病人信息管理", function 300): the five categories as tabs, the ward tree
// for the in-hospital ones, the list, and the commands on the current patient (edit, merge,
// re-admission, conversion of an observation stay, black list, stop). The window shows and asks;
// TPatientRegister loads, checks and saves.

#include "package/features/patient/patientregister.h"
#include "package/ui/cform.h"
#include "package/ui/commandset.h"

#include <QSet>

class QAction;
class QLabel;
class QTabBar;
class QTreeWidget;
class TQnDataGrid;

class TFrmQNPatient_VAA1 : public TCForm {
    Q_OBJECT
public:
    explicit TFrmQNPatient_VAA1(QWidget* parent = nullptr);

    void AfterConstruction() override;

    TPatientRegister& Register() { return register_; }
    TQnDataGrid* Grid() const { return grid_; }
    QTabBar* Tabs() const { return tabs_; }
    QTreeWidget* WardTree() const { return wards_; }
    QAction* Action(const QString& name) const;

    void ChangeCategory(int category);
    void ChooseWard(int ward);
    void Refresh();
    // The next page of "所有病人" (also when the list is scrolled to its end).
    void LoadMore();
    void Modify();
    void Filter();
    void Readmit();
    void ConvertToInpatient();
    void MergePatients();
    void BlackList(int type);
    void Stop();
    void ShowCard();

protected:
    void FirstShow() override;

private:
    QAction* AddAction(const QString& name, const QString& caption, const std::function<void()>& slot);
    void RowChanged();
    void LoadWardTree();

    TPatientRegister register_;
    TQnDataGrid* grid_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QTreeWidget* wards_ = nullptr;
    QLabel* status_ = nullptr;
    TCommandSet commands_;
    QSet<QString> granted_; // the actions the clerk holds the right to
};
