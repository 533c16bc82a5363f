#pragma once
// Resident identity numbers: six digits of the area, the birth date (yyyyMMdd), three digits of
// sequence (odd for men, even for women) and a check character computed from the seventeen
// digits before it (weights 2^(17-i) mod 11, "10X98765432" by the sum mod 11).

#include <QDate>
#include <QString>

namespace qndemo {

// The check character of the first seventeen digits; a null character when they are not seventeen
// digits.
QChar ResidentIdCheck(const QString& first17);

// The number for an area, a birth date and a sequence (0-999).
QString MakeResidentId(const QString& area, const QDate& birth, int sequence);

struct ResidentId {
    QDate Birth;
    int Sex = 0; // 1 man, 2 woman
};
// True when the number has eighteen characters, a real birth date and the right check character;
// the birth date and sex are read from it.
bool ReadResidentId(const QString& number, ResidentId* read = nullptr);

} // namespace qndemo
