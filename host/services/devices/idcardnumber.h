#pragma once
// Resident identity numbers: the 18-character form (six digits of the issuing area, the birth date
// YYYYMMDD, three digits of sequence whose last one gives the sex, and the ISO 7064 MOD 11-2 check
// character) and the old 15-digit form (area, YYMMDD of the 1900s, three digits of sequence).

#include <QDate>
#include <QString>

#include <optional>

namespace qnhost {

struct IdNumberFacts {
    QString number; // normalised to 18 characters, check character upper-case
    QDate birthDate;
    int sex = 0; // GB/T 2261.1: 1 male (odd sequence), 2 female (even)
    int age = 0; // whole years on the given day
};

// The check character of the first 17 digits ('0'..'9' or 'X'); '\0' when they are not 17 digits.
QChar IdNumberCheckCharacter(const QString& first17);

// Whole years from birth to the given day (a birthday on 29 February comes on 1 March in a
// common year).
int AgeInYears(const QDate& birth, const QDate& onDay);

// Decodes a typed number (surrounding blanks ignored, 'x' taken as 'X'); empty with the reason
// for the clerk in *reason when the number is wrong.
std::optional<IdNumberFacts> DecodeResidentIdNumber(const QString& text, const QDate& today,
                                                    QString* reason = nullptr);

} // namespace qnhost
