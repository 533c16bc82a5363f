#include "host/services/session/scriptformat.h"
#include "common/integertype.h"

namespace qnhost {

namespace {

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
    switch (conv.type.toLower().unicode()) {
    case 's':
        return conv.precision >= 0 ? v.toString().left(conv.precision) : v.toString();
    case 'd':
        if (!IsWhole(v))
            return std::nullopt;
        return conv.precision > 0 ? QString::number(v.toLongLong()).rightJustified(conv.precision, u'0')
                                  : QString::number(v.toLongLong());
    case 'x':
        if (!IsWhole(v))
            return std::nullopt;
        return QString::number(v.toLongLong(), 16).toUpper();
    case 'f':
        if (!IsNumber(v))
            return std::nullopt;
        return QString::number(v.toDouble(), 'f', conv.precision >= 0 ? conv.precision : 2);
    case 'g':
        if (!IsNumber(v))
            return std::nullopt;
        return QString::number(v.toDouble(), 'g', conv.precision > 0 ? conv.precision : 15);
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
        int first = number();
        if (j < pattern.size() && pattern[j] == u':') {
            conv.index = first;
            ++j;
            first = -1;
        }
        if (first < 0 && j < pattern.size() && pattern[j] == u'-') {
            conv.left = true;
            ++j;
        }
        conv.width = first >= 0 ? first : number();
        if (j < pattern.size() && pattern[j] == u'.') {
            ++j;
            conv.precision = number();
        }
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
        next = argIndex + 1;
        const std::optional<QString> text = Convert(conv, args[argIndex]);
        if (!text) {
            if (error)
                *error = QStringLiteral("格式[%1]的第%2个参数不符合%%%3")
                             .arg(pattern)
                             .arg(argIndex + 1)
                             .arg(conv.type);
            return std::nullopt;
        }
        out += conv.width > 0
                   ? (conv.left ? text->leftJustified(conv.width) : text->rightJustified(conv.width))
                   : *text;
        i = j;
    }
    return out;
}

} // namespace qnhost
