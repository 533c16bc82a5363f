/*
 * Checks a guarantee's typed input apart from storage; each refusal returns the message to show,
 * or an empty string when the input passes.
 */
#include "package/features/guarantees/guaranteerules.h"

namespace guaranteerules {

qn::Money UnlimitedAmount() {
    return qn::Money::FromInteger(kUnlimited);
}

// Any amount at or above the unlimited value counts as unlimited, so a stored 1000000000 also
// reads as without limit.
bool IsUnlimited(const qn::Money& amount) {
    return amount >= UnlimitedAmount();
}

std::optional<qn::Money> ParseAmount(const QString& text) {
    const std::optional<qn::Money> amount = qn::Money::Parse(text);
    if (!amount || *amount < qn::Money())
        return std::nullopt;
    return amount;
}

QString GuarantorRefusal(const QString& guarantor) {
    return guarantor.trimmed().isEmpty() ? QStringLiteral("请填写担保人姓名！") : QString();
}

QString AmountRefusal(const QString& amountText, bool unlimited) {
    if (unlimited || ParseAmount(amountText))
        return {};
    return QStringLiteral("请填写担保金额！");
}

} // namespace guaranteerules
