#pragma once
// The work list's filter ("查询条件设置"): admission time from and to, the inpatient number and the
// registering clerk. It becomes a condition appended to the list's statement, its texts quoted,
// and is kept as the XML element "Parameters/Item" while the window lives.

#include <QDateTime>
#include <QString>

struct TWorkListFilter {
    QDateTime Start;
    QDateTime End;
    QString Number;   // VAA04
    QString Operator; // BCE03E

    // A week back from the server's date to the end of that day, the clerk himself.
    static TWorkListFilter Defaults(const QDate& serverDate, const QString& userName);
    // "请选择开始日期！", "请选择结束日期", "开始日期不能晚于结束日期！"; empty when it may be used.
    QString Refusal() const;
    // " and VAE11 Between'<start>' and '<end>'", " and VAA04 ='<no>'", " and BCE03E='<name>'",
    // each only when set; the typed texts quoted, so a quote in them stays a quote.
    QString Condition() const;
    QString ToXml() const;
    // The saved values; a date that does not parse is the current time.
    static TWorkListFilter FromXml(const QString& xml, const QDateTime& now);
};
