/*
 * Formats a pattern of literal text and specs of the form %[index:][-][width][.precision]type,
 * where type is s, d, x, f or g in either case. FormatScript walks the pattern, parses each spec
 * into a Spec, picks its argument and hands both to Convert, which checks the value's type and
 * renders it. Any error yields no result, with the reason written to error when one is given.
 */
#include "host/services/scriptformat.h"

namespace qnhost {

namespace {

struct Spec {
    int index = -1;
    bool left = false;
    int width = -1;
    int precision = -1;
    QChar type;
};

// Only integer QVariant types count as whole; a numeric string does not, so %d of "12" is refused.
bool IsWhole(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool IsNumber(const QVariant& v) {
    return IsWhole(v) || v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

std::optional<QString> Convert(const Spec& spec, const QVariant& v) {
    switch (spec.type.toLower().unicode()) {
    case 's':
        return spec.precision >= 0 ? v.toString().left(spec.precision) : v.toString();
    case 'd':
        if (!IsWhole(v))
            return std::nullopt;
        // A precision on d pads with zeros: %.4d of 7 gives "0007".
        return spec.precision > 0 ? QString::number(v.toLongLong()).rightJustified(spec.precision, u'0')
                                  : QString::number(v.toLongLong());
    case 'x':
        if (!IsWhole(v))
            return std::nullopt;
        // Hex is written in capitals and takes no precision.
        return QString::number(v.toLongLong(), 16).toUpper();
    case 'f':
        if (!IsNumber(v))
            return std::nullopt;
        // f defaults to 2 decimals: 3.14159 gives "3.14".
        return QString::number(v.toDouble(), 'f', spec.precision >= 0 ? spec.precision : 2);
    case 'g':
        if (!IsNumber(v))
            return std::nullopt;
        // g defaults to 15 significant digits; a precision of 0 also gives 15.
        return QString::number(v.toDouble(), 'g', spec.precision > 0 ? spec.precision : 15);
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> FormatScript(const QString& pattern, const QVariantList& args, QString* error) {
    QString out;
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            out += pattern[i];
            continue;
        }
        // %% writes a single percent sign.
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        Spec spec;
        int j = i + 1;
        auto number = [&] {
            int value = 0;
            const int start = j;
            while (j < pattern.size() && pattern[j].isDigit())
                value = value * 10 + pattern[j++].digitValue();
            return j > start ? value : -1;
        };
        int first = number();
        // Digits followed by ':' are a zero-based argument index, not a width: "%1:s" takes
        // args[1], while error messages count from 1.
        if (j < pattern.size() && pattern[j] == u':') {
            spec.index = first;
            ++j;
            first = -1;
        }
        // A '-' is read only when no digits came first, so "%5-s" takes '-' as its type and is
        // refused.
        if (first < 0 && j < pattern.size() && pattern[j] == u'-') {
            spec.left = true;
            ++j;
        }
        spec.width = first >= 0 ? first : number();
        if (j < pattern.size() && pattern[j] == u'.') {
            ++j;
            spec.precision = number();
        }
        // A '%' at the end of the pattern, or a spec with nothing after it, is refused as
        // incomplete.
        if (j >= pattern.size()) {
            if (error)
                *error = QStringLiteral("格式[%1]不完整").arg(pattern);
            return std::nullopt;
        }
        spec.type = pattern[j];
        const int argIndex = spec.index >= 0 ? spec.index : next;
        if (argIndex >= args.size()) {
            if (error)
                *error = QStringLiteral("格式[%1]缺少第%2个参数").arg(pattern).arg(argIndex + 1);
            return std::nullopt;
        }
        // Specs without an index continue after the last argument used: "%1:s %s" takes args[1]
        // and then args[2].
        next = argIndex + 1;
        const std::optional<QString> text = Convert(spec, args[argIndex]);
        if (!text) {
            if (error)
                *error = QStringLiteral("格式[%1]的第%2个参数不符合%%%3")
                             .arg(pattern)
                             .arg(argIndex + 1)
                             .arg(spec.type);
            return std::nullopt;
        }
        // Width pads with spaces on the chosen side; longer text is never cut.
        out += spec.width > 0
                   ? (spec.left ? text->leftJustified(spec.width) : text->rightJustified(spec.width))
                   : *text;
        // The loop's ++i then resumes just after the type character.
        i = j;
    }
    return out;
}

} // namespace qnhost
