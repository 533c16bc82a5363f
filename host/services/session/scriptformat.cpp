/*
 * Expands printf-like conversions in a SQL pattern from a list of QVariant arguments. FormatScript
 * walks the pattern once. Literal characters pass through SqlPosition, which tracks whether the
 * pattern's own quotes and comments surround the current point. Each conversion is parsed into a
 * Conversion, matched to an argument, converted by Convert, quote-doubled when it lands inside a
 * literal, and padded to its width. Any parse, argument or type failure returns nothing for the
 * whole pattern, with the reason written to error when one is given.
 */
#include "host/services/session/scriptformat.h"
#include "common/integertype.h"

namespace qnhost {

namespace {

// A value of -1 means "not given": with no index the next argument is used, and with no width or
// precision the defaults of Convert apply.
struct Conversion {
    int index = -1;
    bool left = false;
    int width = -1;
    int precision = -1;
    QChar type;
};

bool IsWhole(const QVariant& v) {
    return qn::IsInteger(v);
}

bool IsNumber(const QVariant& v) {
    return IsWhole(v) || qn::IsFloatType(v.metaType());
}

std::optional<QString> Convert(const Conversion& conv, const QVariant& v) {
    // The type letter is case-blind, so %S converts like %s.
    switch (conv.type.toLower().unicode()) {
    case 's':
        // Any value is accepted as text; for example, %.3s of "abcdef" gives "abc".
        return conv.precision >= 0 ? v.toString().left(conv.precision) : v.toString();
    case 'd':
        if (!IsWhole(v))
            return std::nullopt;
        // For %d the precision is a minimum count of digits: %.4d of 42 gives "0042".
        return conv.precision > 0 ? QString::number(v.toLongLong()).rightJustified(conv.precision, u'0')
                                  : QString::number(v.toLongLong());
    case 'x':
        if (!IsWhole(v))
            return std::nullopt;
        return QString::number(v.toLongLong(), 16).toUpper();
    case 'f':
        if (!IsNumber(v))
            return std::nullopt;
        // Without a precision two decimals are used, so %f of 3.14159 gives "3.14".
        return QString::number(v.toDouble(), 'f', conv.precision >= 0 ? conv.precision : 2);
    case 'g':
        if (!IsNumber(v))
            return std::nullopt;
        // A precision of 0 counts as not given, which gives 15 significant digits.
        return QString::number(v.toDouble(), 'g', conv.precision > 0 ? conv.precision : 15);
    default:
        return std::nullopt;
    }
}

// Where the pattern stands in its SQL: inside a string literal or a comment, as far as the
// pattern's own characters tell (inserted values never change it).
class SqlPosition {
public:
    // Takes the pattern's character at i (and looks ahead for comment openers).
    void Step(const QString& pattern, int i) {
        const QChar c = pattern[i];
        const QChar next = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
        if (lineComment_) {
            // A line comment runs up to and including the newline.
            lineComment_ = c != u'\n';
        } else if (blockComment_) {
            if (c == u'/' && i > 0 && pattern[i - 1] == u'*')
                blockComment_ = false;
        } else if (c == u'\'') {
            // A doubled quote toggles twice and leaves the state as it was, matching the way SQL
            // escapes a quote inside a literal.
            quoted_ = !quoted_;
        } else if (!quoted_ && c == u'-' && next == u'-') {
            lineComment_ = true;
        } else if (!quoted_ && c == u'/' && next == u'*') {
            blockComment_ = true;
        }
    }
    bool Quoted() const { return quoted_; }

private:
    bool quoted_ = false;
    bool lineComment_ = false;
    bool blockComment_ = false;
};

} // namespace

std::optional<QString> FormatScript(const QString& pattern, const QVariantList& args, QString* error) {
    QString out;
    int next = 0;
    SqlPosition position;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            // Only literal pattern characters reach SqlPosition, so neither inserted values nor a
            // conversion's own characters change whether the point is quoted.
            position.Step(pattern, i);
            out += pattern[i];
            continue;
        }
        // %% yields one percent sign and uses up no argument.
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        Conversion conv;
        int j = i + 1;
        auto number = [&] {
            int value = 0;
            const int start = j;
            while (j < pattern.size() && pattern[j].isDigit())
                value = value * 10 + pattern[j++].digitValue();
            return j > start ? value : -1;
        };
        // A leading number is a zero-based index when ':' follows it, and the width otherwise. For
        // example, '%2:5s' takes the third argument at width 5, while '%5s' takes the next
        // argument at width 5.
        int first = number();
        if (j < pattern.size() && pattern[j] == u':') {
            conv.index = first;
            ++j;
            first = -1;
        }
        // '-' counts only before the width, so '%-8s' pads on the right to 8 characters.
        if (first < 0 && j < pattern.size() && pattern[j] == u'-') {
            conv.left = true;
            ++j;
        }
        conv.width = first >= 0 ? first : number();
        if (j < pattern.size() && pattern[j] == u'.') {
            ++j;
            conv.precision = number();
        }
        // The pattern ended in the middle of a conversion, before its type letter.
        if (j >= pattern.size()) {
            if (error)
                *error = QStringLiteral("格式[%1]不完整").arg(pattern);
            return std::nullopt;
        }
        conv.type = pattern[j];
        const int argIndex = conv.index >= 0 ? conv.index : next;
        if (argIndex >= args.size()) {
            if (error)
                *error = QStringLiteral("格式[%1]缺少第%2个参数").arg(pattern).arg(argIndex + 1);
            return std::nullopt;
        }
        // An indexed conversion also moves the running position, so '%2:s %s' takes the arguments
        // at indexes 2 and then 3.
        next = argIndex + 1;
        std::optional<QString> text = Convert(conv, args[argIndex]);
        // A text between the script's own quotes stays one literal: its quotes are doubled.
        if (text && position.Quoted() && conv.type.toLower() == u's')
            text->replace(u'\'', QStringLiteral("''"));
        if (!text) {
            if (error)
                *error = QStringLiteral("格式[%1]的第%2个参数不符合%%%3")
                             .arg(pattern)
                             .arg(argIndex + 1)
                             .arg(conv.type);
            return std::nullopt;
        }
        // The width pads with spaces and never cuts; a width of 0 or no width leaves the text as
        // it is.
        out += conv.width > 0
                   ? (conv.left ? text->leftJustified(conv.width) : text->rightJustified(conv.width))
                   : *text;
        // i moves to the type letter, and the loop's ++i steps past it.
        i = j;
    }
    return out;
}

} // namespace qnhost
