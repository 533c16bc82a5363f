#pragma once
// The front page's own rules, without a window: the days in hospital, the rescue counts, the
// infant register's condition.

#include <QDateTime>
#include <QString>

namespace frontpage {

// Whole days between admission and discharge (a part day does not count), whichever is first.
qint64 DaysInHospital(const QDateTime& admitted, const QDateTime& discharged);

// The refusal of a success count above the rescues (an empty count is 0); empty when it is not
// above.
QString RescueRefusal(const QString& rescues, const QString& successes);

// The condition the infant register's picker filters with: "1" for an empty cell, otherwise the
// infants registered under that infant or that stay. The typed text is quoted and the two
// alternatives are bracketed, so that neither a quote nor the "or" reaches past the condition.
QString InfantCondition(const QString& cellText);

} // namespace frontpage
