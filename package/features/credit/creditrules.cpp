/*
 * Free functions that check typed credit amounts, turn texts into money, compute the coefficient
 * product and compare old values with new ones. TCreditRecord and the dialog's row checks both
 * call them.
 */
#include "package/features/credit/creditrules.h"

#include <QRegularExpression>

QString CreditAmountRefusal(const QString& text, const QString& caption, bool mayBeNegative) {
    const QString typed = text.trimmed();
    // Empty text is accepted here, and CreditAmount reads it as 0.
    if (typed.isEmpty())
        return QString();
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QString::fromLatin1(kCreditAmountPattern)));
    // The pattern is anchored, so the whole text has to match: "12.5x" and "1e3" are refused, and
    // the text must also parse as money.
    if (!pattern.match(typed).hasMatch() || !qn::Money::Parse(typed))
        return QStringLiteral("%1[%2]不是有效的金额.").arg(caption, typed);
    // Example: "-5" in a row where negatives are not allowed is refused, while in Difference it
    // passes.
    if (!mayBeNegative && *qn::Money::Parse(typed) < qn::Money())
        return QStringLiteral("%1不能小于0.").arg(caption);
    return QString();
}

qn::Money CreditAmount(const QString& text) {
    return qn::Money::Parse(text).value_or(qn::Money());
}

qn::Money TimesCoefficient(qn::Money amount, qn::Money coefficient) {
    // Both in ten-thousandths: the product has eight decimals, four of them rounded off.
    const __int128 product = __int128(amount.Units()) * coefficient.Units();
    const __int128 magnitude = product < 0 ? -product : product;
    // The magnitude is rounded and the sign put back, so the rounding goes half away from zero.
    // Example: 1000 × 0.85 is 10,000,000 × 8,500 units, and (85,000,000,000 + 5,000) / 10,000
    // gives 8,500,000 units, which is 850.
    const __int128 rounded = (magnitude + qn::Money::Scale / 2) / qn::Money::Scale;
    return qn::Money::FromUnits(qint64(product < 0 ? -rounded : rounded));
}

bool CreditAsksCoefficient(int bdp07, qn::Money depositTotal, qn::Money coefficient, qn::Money newCredit) {
    // Only the category rule 1 asks. Every other rule returns false without computing the product.
    return bdp07 == 1 && TimesCoefficient(depositTotal, coefficient) != newCredit;
}

bool CreditChanged(const TCreditValues& before, const TCreditValues& after) {
    return before.Alarm != after.Alarm || before.Credit != after.Credit ||
           before.Guarantor.trimmed() != after.Guarantor.trimmed() || before.Limit != after.Limit ||
           before.Guarantee != after.Guarantee;
}
