// Server time and the date arithmetic the windows share.

#include "package/db/coredm.h"

#include <cmath>

QDateTime TCoreDM::LocalNow() const {
    return LocalClock ? LocalClock() : QDateTime::currentDateTime();
}

QDateTime TCoreDM::ServerNow() {
    if (ServerClock)
        return ServerClock();
    std::unique_ptr<qndb::Query> query = NewQuery(false);
    query->SetSql(QStringLiteral("SELECT getdate()"));
    ExecQuery(*query, true, 0, QStringLiteral("获取服务器时间"), true, true, false);
    return qndb::ToDateTime(query->Rows().Value(0, 0));
}

QDateTime TCoreDM::ServerDateBack(int count, const QString& unit) {
    if (unit == u"Y" || unit == u"M" || unit == u"W" || unit == u"D") {
        const QDate today = ServerNow().date();
        const QDate back = unit == u"Y"   ? today.addYears(-count)
                           : unit == u"M" ? today.addMonths(-count)
                           : unit == u"W" ? today.addDays(-7 * qint64(count))
                                          : today.addDays(-qint64(count));
        return back.startOfDay();
    }
    if (unit == u"H")
        return ServerNow().addSecs(-3600 * qint64(count));
    if (unit == u"N")
        return ServerNow().addSecs(-60 * qint64(count));
    return LocalNow();
}

void TCoreDM::CalcAge(int& number, QString& unit, const QDateTime& birthDate, int mode) {
    const QDateTime local = LocalNow();
    const qint64 dayCount = birthDate.date().daysTo(local.date());
    number = 0;
    if (mode == 0)
        number = local.date().year() - birthDate.date().year();
    else if (mode == 1)
        number = int(std::trunc(double(dayCount) / 365.25));
    unit = QStringLiteral("Y");
    const qint64 seconds = qAbs(birthDate.secsTo(ServerNow()));
    const qint64 minutes = seconds / 60;
    const qint64 hours = seconds / 3600;
    const qint64 days = qAbs(dayCount);
    if (minutes < 60) {
        number = int(minutes);
        unit = QStringLiteral("N");
    } else if (hours <= 23) {
        number = int(hours);
        unit = QStringLiteral("H");
    } else if (days > 28) {
        if (number <= 0) {
            number = int(std::trunc(double(days) / 30.4375));
            unit = QStringLiteral("M");
        }
    } else {
        number = int(days);
        unit = QStringLiteral("D");
    }
    if (number <= 0)
        number = 1;
}
