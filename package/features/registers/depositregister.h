#pragma once
// The cashier's deposit register without its window: the list of deposits and refunds (script
// 917 with the day's or the query's filter, fetched a page at a time), what the current row allows, the
// receipts a bill used, whether the cashier has receipts to print on, and the terminal payments not yet
// booked.

#include "package/data/memtable.h"
#include "package/features/registers/yjquery.h"

#include <QDate>
#include <QString>

class TDepositRegister {
public:
    // The operator and his rights on the register.
    struct TOperator {
        int EmpId = 0;
        int DeptId = 0;
        bool OnlyOwnWard = false;   // Act_OnlyWardPrePay
        bool RefundOwnOnly = false; // Act_RefundMySelf
        bool PrintPaidIn = false;   // Act_PayInCanPrint
    };
    // What the current row allows.
    struct TRowState {
        bool Browse = false;
        bool Refund = false;
        bool Print = false;
    };

    TOperator& Operator() { return operator_; }
    TMemTable& List() { return list_; }
    TMemTable& Usage() { return usage_; }
    TMemTable& Pending() { return pending_; }
    const QString& ListSql() const { return listSql_; }
    bool RefundPrints = false;   // parameter 120: a refund may print
    bool RefundPassword = false; // parameter 128: a refund asks the refund password

    // The settings of the register (parameters 120 and 128).
    void ReadSettings();
    // The cashier's own open deposits of the day.
    void ShowToday(const QDate& today);
    // The query's filter on the register's list.
    void ApplyQuery(const TYjQuerySettings& query);
    // The list from its first page: PageRows rows in the register's order (time, then bill).
    void Refresh();
    // The next page after the last row listed; nothing when the list is complete.
    void LoadMore();
    bool HasMore() const { return more_; }
    // The list from its first page again, the bill that was current current again: the pages up to
    // it are fetched, ten at most (past them the first row is current).
    void RefreshAt(const QVariant& bill);
    int PageRows = 200;
    TRowState RowState() const;
    // Why the current row may not be refunded by this operator; empty when it may.
    QString RefundRefusal() const;
    // The receipts the bill of the current row used (script 1647).
    void LoadUsage();
    // The cashier has no receipt batch while the desk prints receipts.
    bool LacksReceipts() { return LacksReceipts(operator_.EmpId); }
    static bool LacksReceipts(int empId);
    // The cashier's terminal payments not booked.
    void LoadPending();
    // The sum of the amounts and the number of rows of the whole list, the pages not yet
    // fetched too.
    qn::Money Total() const;
    int Count() const;

private:
    QString BaseSql() const;
    QString PageSql(const QString& after) const;
    void CountAll();

    TOperator operator_;
    TMemTable list_;
    TMemTable usage_;
    TMemTable pending_;
    QString listSql_;
    bool more_ = false;
    qn::Money total_; // of the whole list, when more pages follow
    int count_ = 0;
};
