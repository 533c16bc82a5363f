#pragma once
// The deposit register's query: a time range, an inpatient number, a name, a cashier, and which
// records (collections, refunds, settled deposits). Its settings are kept as XML while the
// register is open ("Parameters/Item"); its filter is appended to the register's list.

#include <QDateTime>
#include <QString>
#include <optional>

struct TYjQuerySettings {
    QDateTime Begin;
    QDateTime End;
    QString WardId; // inpatient number
    QString Name;
    QString Operator; // the cashier's name as shown ("所有操作员": all)
    int OperatorId = 0;
    bool Collections = true; // "收款记录"
    bool Refunds = true;     // "退款记录"
    bool Settled = false;    // "结账预交款"

    // Today from 00:00:00 to 23:59:59, no number, name or cashier, collections and refunds.
    static TYjQuerySettings Defaults(const QDate& today);
    // Why the query may not run; none when it may.
    std::optional<QString> Refusal() const;
    // The filter in its order; every typed value quoted as SQL text.
    QString FilterText() const;

    QString ToXml() const;
    // Settings read back; a begin time that does not read as one is now.
    static TYjQuerySettings FromXml(const QString& xml, const QDateTime& now);
};
