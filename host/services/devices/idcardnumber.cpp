/*
 * Checks resident identity numbers of 18 characters or the older 15 digits and reads birth date,
 * sex and age from them. DecodeResidentIdNumber normalises the text, builds the 17-character body
 * for either form, validates the date and, for 18 characters, the check character from
 * IdNumberCheckCharacter, then fills in the facts using AgeInYears.
 */
#include "host/services/devices/idcardnumber.h"

namespace qnhost {

namespace {

bool AllDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Empty text does not count as digits.
    return !text.isEmpty();
}

std::optional<IdNumberFacts> Fail(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
    return std::nullopt;
}

} // namespace

QChar IdNumberCheckCharacter(const QString& first17) {
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    // Anything but 17 digits gives a null character instead of a check.
    if (first17.size() != 17 || !AllDigits(first17))
        return QChar();
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (first17[i].unicode() - '0') * weights[i];
    // The weighted sum modulo 11 indexes the table: a sum of 28 gives index 6.
    return QLatin1Char(checks[sum % 11]);
}

int AgeInYears(const QDate& birth, const QDate& onDay) {
    // Invalid dates and a day before the birth give 0.
    if (!birth.isValid() || !onDay.isValid() || onDay < birth)
        return 0;
    // Born 2000-02-29: on 2001-02-28 the one year drops to 0; on 2001-03-01 it stays 1.
    int years = onDay.year() - birth.year();
    // Compared as month and day, so that 29 February counts as passed from 1 March on.
    if (onDay.month() < birth.month() || (onDay.month() == birth.month() && onDay.day() < birth.day()))
        --years;
    return years;
}

std::optional<IdNumberFacts> DecodeResidentIdNumber(const QString& text, const QDate& today,
                                                    QString* reason) {
    // Upper-casing accepts a lower-case x as the last character.
    const QString typed = text.trimmed().toUpper();
    if (typed.isEmpty())
        return Fail(reason, QStringLiteral("身份证号为空。"));
    if (typed.size() != 18 && typed.size() != 15)
        return Fail(reason, QStringLiteral("身份证号[%1]的长度为%2位，应为18位或15位。")
                                .arg(text.trimmed())
                                .arg(typed.size()));

    QString first17;
    QDate birth;
    QString birthText;
    if (typed.size() == 18) {
        first17 = typed.left(17);
        const QChar last = typed[17];
        if (!AllDigits(first17) || !(last.isDigit() || last == QLatin1Char('X')))
            return Fail(reason,
                        QStringLiteral("身份证号[%1]只能是17位数字加一位数字或X。").arg(text.trimmed()));
        birthText = typed.mid(6, 8);
    } else {
        if (!AllDigits(typed))
            return Fail(reason, QStringLiteral("15位身份证号[%1]只能由数字组成。").arg(text.trimmed()));
        // The old form has no century and no check character: the cards were issued to people
        // born in the 1900s, and the 18-character form is the same number with both added.
        birthText = QStringLiteral("19") + typed.mid(6, 6);
        // A 15-digit number with birth part 900101 becomes its 6 area digits, 19900101 and its
        // last 3 digits: 17 characters, to which the computed check is appended.
        first17 = typed.left(6) + birthText + typed.mid(12, 3);
    }

    // QDate is invalid for impossible days such as month 02 day 30, which the next check reports.
    birth = QDate(birthText.left(4).toInt(), birthText.mid(4, 2).toInt(), birthText.mid(6, 2).toInt());
    const QString shown =
        birthText.left(4) + QLatin1Char('-') + birthText.mid(4, 2) + QLatin1Char('-') + birthText.mid(6, 2);
    if (!birth.isValid())
        return Fail(reason,
                    QStringLiteral("身份证号[%1]中的出生日期[%2]不是有效日期。").arg(text.trimmed(), shown));
    // With an invalid today this check is skipped, and AgeInYears then gives 0.
    if (today.isValid() && birth > today)
        return Fail(reason,
                    QStringLiteral("身份证号[%1]中的出生日期[%2]晚于今天。").arg(text.trimmed(), shown));

    const QChar check = IdNumberCheckCharacter(first17);
    if (typed.size() == 18 && typed[17] != check)
        return Fail(reason, QStringLiteral("身份证号[%1]的校验位错误，请检查号码。").arg(text.trimmed()));

    IdNumberFacts facts;
    facts.number = first17 + check;
    facts.birthDate = birth;
    // The 17th character decides sex, odd 1 and even 2; in the 15-digit form it is the last digit.
    facts.sex = (first17[16].unicode() - '0') % 2 == 1 ? 1 : 2;
    facts.age = AgeInYears(birth, today);
    return facts;
}

} // namespace qnhost
