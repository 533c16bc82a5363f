#pragma once
// The admission office's work list ("病人入院管理", function 301) without its window: a ward's stays
// a page at a time (registrations or bookings, with the filter), the patients waiting with an
// admission certificate, the credit changes of the focused stay, what the focused row allows, and
// the commands on it. Every change of a stay is the database's, which checks it on the locked
// row; the texts here are what the clerk is told.

#include "package/data/memtable.h"
#include "package/features/admission/worklistfilter.h"

#include <QString>

class TAdmissionWorkList {
public:
    enum TPage { Registrations = 0, Bookings = 1, Waiting = 2 };
    static QString PageCaption(int page);
    // How a row is drawn: a stay in its ward blue, a discharged one red.
    enum class TStatusLook { Plain, InWard, Discharged };
    static TStatusLook StatusLook(int state);

    // The condition after the list's statement: " where a.BCK01C = <ward> and ..." with the
    // state of the page and the filter's condition; ward 0 lists every ward.
    static QString ListCondition(int ward, bool bookings, const QString& filter);
    // The in-memory narrowing of the quick search, or empty for none.
    static QString QuickFilter(const QString& text, bool registrationsPage);
    // Stays a page loads at a time.
    static constexpr int PageRows = 200;

    struct TRowState {
        bool Modify = false, Show = false, Cancel = false, ObservationToInpatient = false,
             OutpatientObservationToInpatient = false, Deposit = false, BackToObservation = false,
             Accept = false, Leave = false, CancelLeave = false;
    };
    TRowState RowState() const;

    TMemTable& List() { return list_; }
    TMemTable& WaitingList() { return waiting_; }
    TMemTable& Wards() { return wards_; }
    TMemTable& CreditChanges() { return credit_; }

    void LoadWards();
    // The first page of the ward's registrations (or bookings); the next ones on demand.
    void LoadList(int ward, bool bookings);
    bool HasMore() const { return more_; }
    void LoadMore();
    // The stays of one patient, whatever their state (the member card's).
    void LoadPatient(qint64 patient);
    void SetFilter(const TWorkListFilter& filter) { filter_ = filter, filtered_ = true; }
    void ClearFilter() { filtered_ = false; }
    bool Filtered() const { return filtered_; }
    const TWorkListFilter& Filter() const { return filter_; }
    // The stay read again: added to the list, or written over the focused row.
    bool RefreshVisit(qint64 visit, bool append);

    void LoadWaiting();
    void SearchWaiting(const QString& text);
    void LoadCreditChanges();

    qint64 CurrentPatient() const;
    qint64 CurrentVisit() const;
    QVariant Current(const char* field) const;

    // "请设置住院号参数。" when the inpatient numbers have no settings; empty otherwise.
    static QString NumberSettingsRefusal();
    // Why the focused stay may not be cancelled (the ward took him in, fees, deposits); empty when
    // it may.
    QString CancelRefusal();
    // The insurance registration given up at the centre (function 100603), when the stay has one
    // there; false when the centre declined to (the cancellation stops). Raises the centre's error.
    bool CancelInsurance(QString& told);
    // Cancels the focused stay and takes it out of the list; the site's hook runs after a
    // cancellation that succeeded.
    void Cancel();
    void ChangeStatus(int action);
    void SetLeave(int status);
    void MarkOverdue(const QString& memo);
    // The variables of the report code for the focused stay: the front page and the deposit by the
    // stay, the admission list from its admission time to now.
    QList<std::pair<QString, QString>> PrintVariables(const QString& reportCode, const QDateTime& now) const;
    // Raises "初始化值输入错误，请重新输入！" unless the text is a whole number above 0.
    static void InitInpatientNumber(const QString& text);

private:
    void LoadPage(qint64 before);
    QString Sql(const QString& condition) const;

    TMemTable list_, waiting_, wards_, credit_;
    TWorkListFilter filter_;
    bool filtered_ = false;
    QString condition_;
    bool more_ = false;
};
