#pragma once
// An amount of money written out in Chinese figures, as receipts and the cashier's desk show it:
// "壹仟零伍元叁角", "壹拾万零壹拾元整", "负伍角".
//
// The amount is first rounded to the fen, half away from zero; an amount that rounds to nothing is
// "零元整" without a sign. "整" closes an amount without jiao and fen. Zeros inside the yuan read
// as one "零" per run; a zero jiao between yuan and fen reads "零" too ("壹元零壹分").

#include "common/money.h"

#include <QString>

namespace qnhost {

enum class FigureStyle {
    Plain,   // 一二三, 十百千: easy reading on screen
    Capital, // 壹贰叁, 拾佰仟: the forgery-proof figures of receipts and cheques
};

QString AmountInWords(qn::Money amount, FigureStyle style);

// Kind 2 asks for capital figures; every other kind for plain ones.
FigureStyle FigureStyleOfKind(int kind);

} // namespace qnhost
