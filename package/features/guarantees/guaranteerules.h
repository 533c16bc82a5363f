#pragma once
// The rules of a guarantee's input apart from where it is kept: the amount typed (a plain
// non-negative amount, or none when it is without limit) and the refusals of "保存".

#include "common/money.h"

#include <QString>
#include <optional>

namespace guaranteerules {

// The amount that stands for a guarantee without limit.
inline constexpr qint64 kUnlimited = 999999999;
qn::Money UnlimitedAmount();
bool IsUnlimited(const qn::Money& amount);

// The typed amount as money; none when empty, not a number (letters) or below zero.
std::optional<qn::Money> ParseAmount(const QString& text);

// What is wrong with the input, empty when nothing: a guarantor must be named, an amount given
// (a typed amount that is no amount, letters or below zero, counts as none given).
QString GuarantorRefusal(const QString& guarantor);
QString AmountRefusal(const QString& amountText, bool unlimited);

} // namespace guaranteerules
