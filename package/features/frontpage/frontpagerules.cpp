/*
 * Pure helpers for the front page's rules: whole days between two times, the refusal of too many
 * rescue successes, and the SQL condition the infant picker filters with.
 */
#include "package/features/frontpage/frontpagerules.h"

#include "package/core/helpers.h"

namespace frontpage {

qint64 DaysInHospital(const QDateTime& admitted, const QDateTime& discharged) {
    // qAbs makes the order of the two times irrelevant, and integer division drops a part day, so
    // 47 hours gives 1.
    return qAbs(admitted.secsTo(discharged)) / (24 * 60 * 60);
}

QString RescueRefusal(const QString& rescues, const QString& successes) {
    if (successes.trimmed().toLongLong() > rescues.trimmed().toLongLong())
        return QStringLiteral("成功次数不能大于抢救次数！");
    return QString();
}

QString InfantCondition(const QString& cellText) {
    if (cellText.isEmpty())
        return QStringLiteral("1");
    const QString quoted = qn::QuotedStr(cellText);
    return QStringLiteral("1 and (VAP01 =%1 or VAA07 =%1)").arg(quoted);
}

} // namespace frontpage
