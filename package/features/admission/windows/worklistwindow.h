#pragma once
// The admission office's work list ("病人入院管理", function 301): the ward tree, the pages of
// registrations, bookings and patients waiting with a certificate, the focused stay's credit
// changes, and the commands on the focused stay. The window shows and asks; TAdmissionWorkList
// loads and the database changes the stays.

#include "package/features/admission/worklist.h"
#include "package/ui/cform.h"
#include "package/ui/commandset.h"

#include <QHash>
#include <QSet>

class QAction;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class TQnDataGrid;

class TFrmQNPatient_VAA2 : public TCForm {
    Q_OBJECT
public:
    explicit TFrmQNPatient_VAA2(QWidget* parent = nullptr);

    void AfterConstruction() override;

    TAdmissionWorkList& WorkList() { return list_; }
    TQnDataGrid* Grid() const { return grid_; }
    QTabBar* Pages() const { return pages_; }
    QAction* Action(const QString& name) const;

    void ChoosePage(int page);
    void ChooseWard(int ward);
    void Reload();
    void LoadMore();
    void NewRegistration(int visitKind, bool booking);
    void Modify();
    void Show();
    void CancelAdmission();
    void Accept(int action);
    void Convert(int action);
    void Leave(int status);
    void MarkOverdue();
    void BlackList(int type);
    void Deposit();
    void CreditLimit();
    void InitNumber();
    void Filter();
    void QuickSearch(const QString& text);
    void SearchWaiting(const QString& text);
    void RegisterWaiting();
    void Print(const QString& reportCode, int mode);
    void ReadMemberCard();
    void UploadToCloud();

protected:
    void FirstShow() override;

private:
    QAction* AddAction(const QString& name, const QString& caption, const std::function<void()>& slot);
    class QMenu* BuildCommands(class QToolBar* tools);
    void RowChanged();
    void LoadWardTree();
    bool Done(const std::function<void()>& action, const QString& failure = QString());
    void FillFormats(class QMenu& menu, const QString& reportCode);

    TAdmissionWorkList list_;
    TQnDataGrid* grid_ = nullptr;
    TQnDataGrid* credit_ = nullptr;
    TQnDataGrid* waiting_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QTabBar* pages_ = nullptr;
    QTreeWidget* wards_ = nullptr;
    QLineEdit* quick_ = nullptr;
    QLabel* status_ = nullptr;
    TCommandSet commands_;
    int ward_ = 0;
    QHash<QString, int> formats_; // the format chosen for each report code
};
