/*
 * Computes and checks eighteen-character resident numbers. ResidentIdCheck gives the check
 * character of seventeen ASCII digits. MakeResidentId builds the first seventeen and appends that
 * character. ReadResidentId validates a number and takes the birth date and sex from it.
 */
#include "host/demodata/residentid.h"

namespace qndemo {

QChar ResidentIdCheck(const QString& first17) {
    if (first17.size() != 17)
        return {};
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        const int digit = first17.at(i).digitValue();
        if (digit < 0 || first17.at(i).unicode() > 127)
            return {};
        // The weight for position 0 is 2^17 mod 11 = 7; for position 16 it is 2.
        sum += digit * ((1 << (17 - i)) % 11);
    }
    return QLatin1Char("10X98765432"[sum % 11]);
}

QString MakeResidentId(const QString& area, const QDate& birth, int sequence) {
    const QString first = area.left(6) + birth.toString(QStringLiteral("yyyyMMdd")) +
                          QStringLiteral("%1").arg(sequence % 1000, 3, 10, QLatin1Char('0'));
    return first + ResidentIdCheck(first);
}

bool ReadResidentId(const QString& number, ResidentId* read) {
    if (number.size() != 18)
        return false;
    const QChar check = ResidentIdCheck(number.left(17));
    // A lower-case check letter is accepted. The check comes before the date, so a mistyped digit
    // fails here.
    if (check.isNull() || number.at(17).toUpper() != check)
        return false;
    const QDate birth = QDate::fromString(number.mid(6, 8), QStringLiteral("yyyyMMdd"));
    if (!birth.isValid())
        return false;
    if (read) {
        read->Birth = birth;
        // The sex comes from the last sequence digit: odd gives 1, even gives 2.
        read->Sex = number.at(16).digitValue() % 2 == 1 ? 1 : 2;
    }
    return true;
}

} // namespace qndemo
