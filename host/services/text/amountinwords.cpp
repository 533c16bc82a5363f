/*
 * Writes an amount of money in Chinese figures. The amount is rounded to whole fen and split into
 * yuan, jiao and fen, and the yuan are written in groups of four digits from the highest group
 * down. A zeroPending flag carried across groups turns each run of zero digits into one "零",
 * written only when a nonzero digit follows. The style only picks which figure table is used.
 */
#include "host/services/text/amountinwords.h"

#include <array>

namespace qnhost {

namespace {

struct Figures {
    std::array<QStringView, 10> digits;
    std::array<QStringView, 4> places; // within a group of four: -, 十, 百, 千
};

constexpr Figures PlainFigures{{u"零", u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九"},
                               {u"", u"十", u"百", u"千"}};
constexpr Figures CapitalFigures{{u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"},
                                 {u"", u"拾", u"佰", u"仟"}};

// Groups of four digits from the lowest: yuan, 万, 亿, 万亿.
constexpr std::array<QStringView, 4> GroupUnits{u"", u"万", u"亿", u"万"};
constexpr quint64 GroupSize = 10000;

const Figures& FiguresOf(FigureStyle style) {
    return style == FigureStyle::Capital ? CapitalFigures : PlainFigures;
}

// Negates in unsigned arithmetic, so the most negative qint64 still gets its magnitude without
// signed overflow.
quint64 Magnitude(qint64 units) {
    return units < 0 ? quint64(0) - quint64(units) : quint64(units);
}

// Ten-thousandths to fen, half away from zero.
quint64 FenOf(qn::Money amount) {
    constexpr quint64 UnitsPerFen = qn::Money::Scale / 100;
    // Rounds the magnitude, so the sign cannot bias the rounding: at 100 units per fen, 12350
    // units give (12350 + 50) / 100 = 124 fen.
    return (Magnitude(amount.Units()) + UnitsPerFen / 2) / UnitsPerFen;
}

std::array<int, 4> GroupsOf(quint64 yuan) {
    std::array<int, 4> groups{};
    for (int& group : groups) {
        group = int(yuan % GroupSize);
        yuan /= GroupSize;
    }
    return groups;
}

// The "亿" of a number in the 万亿 range is written even when its own group is empty.
bool WritesGroupUnit(const std::array<int, 4>& groups, int index) {
    // Example: 10^12 yuan has groups {0, 0, 0, 1}. Group 3 writes "一万", and group 2, though zero,
    // adds "亿", giving "一万亿".
    return groups[index] != 0 || (index == 2 && groups[3] != 0);
}

QString YuanInWords(quint64 yuan, const Figures& figures) {
    const std::array<int, 4> groups = GroupsOf(yuan);
    QString text;
    // Trace of 100010 in capitals: the empty top groups add nothing. Group 1 gives "壹拾" then "万",
    // leaving a zero pending. Group 0 gives "零壹拾", so the result is "壹拾万零壹拾". A zero still pending
    // at the end is dropped.
    bool zeroPending = false;
    for (int group = int(groups.size()) - 1; group >= 0; --group) {
        int value = groups[group];
        for (int place = 3, divisor = 1000; place >= 0; --place, divisor /= 10) {
            const int digit = value / divisor % 10;
            if (digit == 0) {
                zeroPending = zeroPending || !text.isEmpty();
                continue;
            }
            if (zeroPending)
                text += figures.digits[0];
            text += figures.digits[digit];
            text += figures.places[place];
            zeroPending = false;
        }
        if (WritesGroupUnit(groups, group))
            text += GroupUnits[group];
    }
    return text;
}

QString FenInWords(int jiao, int fen, bool afterYuan, const Figures& figures) {
    QString text;
    if (jiao != 0) {
        text += figures.digits[jiao];
        text += u"角";
    } else if (fen != 0 && afterYuan) {
        text += figures.digits[0];
    }
    if (fen != 0) {
        text += figures.digits[fen];
        text += u"分";
    }
    return text;
}

} // namespace

QString AmountInWords(qn::Money amount, FigureStyle style) {
    const Figures& figures = FiguresOf(style);
    const quint64 totalFen = FenOf(amount);
    if (totalFen == 0)
        return figures.digits[0].toString() + QStringLiteral("元整");
    const quint64 yuan = totalFen / 100;
    // Example: 100523 fen gives yuan 1005, jiao 2 and fen 3, written "壹仟零伍元贰角叁分".
    const int jiao = int(totalFen / 10 % 10);
    const int fen = int(totalFen % 10);
    // The sign comes from the unrounded units, but only amounts that round to at least one fen get
    // this far.
    QString text = amount.Units() < 0 ? QStringLiteral("负") : QString();
    if (yuan != 0)
        text += YuanInWords(yuan, figures) + QStringLiteral("元");
    if (jiao == 0 && fen == 0)
        return text + QStringLiteral("整");
    return text + FenInWords(jiao, fen, yuan != 0, figures);
}

FigureStyle FigureStyleOfKind(int kind) {
    return kind == 2 ? FigureStyle::Capital : FigureStyle::Plain;
}

} // namespace qnhost
