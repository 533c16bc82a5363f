/*
 * Turns dates, bytes, hex text, "name=value" lists and version strings into the fixed text forms
 * the package stores and shows, and quotes text for SQL. Each function is a thin step over Qt,
 * TParamText or Format. The hex routines work in pairs: StrToHex writes bytes or UTF-8 as digits
 * and HexToStr/HexToText read them back. The list readers parse the whole list again on every
 * call.
 */
#include "package/core/helpers.h"

#include "common/cleantext.h"
#include "common/paramtext.h"
#include "package/core/format.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace qn {

QString DateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DateText(const QDateTime& dateTime) {
    return DateText(dateTime.date());
}

QString DateTimeText(const QDateTime& dateTime) {
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString StreamToHex(QIODevice& stream) {
    if (stream.isSequential())
        return StrToHex(stream.readAll());
    const qint64 position = stream.pos();
    // Rewinding to 0 makes bytes before the current position part of the dump; the seek back
    // afterwards lets a caller that had read part of the device carry on from the same place.
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    stream.seek(position);
    return StrToHex(bytes);
}

QString StrToHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString StrToHex(const QString& text) {
    return StrToHex(text.toUtf8());
}

QString StrToHex(const char* utf8) {
    return StrToHex(QByteArray(utf8));
}

QByteArray HexToStr(const QString& hex) {
    const auto nibble = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        return -1;
    };
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // The loop only runs while a full pair is left, so "4A5" runs once, for i = 0, and gives one
    // byte.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        // A bad pair ends decoding instead of being skipped, so "41zz42" yields the single byte
        // 0x41 and nothing after it.
        if (high < 0 || low < 0)
            break;
        // Worked number: "A7" gives high 10 and low 7, so 10 * 16 + 7 = 167 is stored as one char.
        bytes.append(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

QString HexToText(const QString& hex) {
    return QString::fromUtf8(HexToStr(hex));
}

QVariant IfThenVar(bool condition, const QVariant& whenTrue, const QVariant& whenFalse) {
    return condition ? whenTrue : whenFalse;
}

double ListFloat(const QStringList& lines, const QString& name, double def) {
    return TParamText::FromLines(lines).Float(name, def);
}

int ListInt(const QStringList& lines, const QString& name, int def) {
    return TParamText::FromLines(lines).Int(name, def);
}

QString ListText(const QStringList& lines, const QString& name, const QString& def, bool hexDecode) {
    const std::optional<QString> value = TParamText::FromLines(lines).Value(name);
    if (!value)
        return def;
    const QString text = hexDecode ? HexToText(*value) : *value;
    // Decoding happens before the empty test, so hex whose first pair is bad decodes to nothing
    // and also falls back to the default.
    return text.isEmpty() ? def : text;
}

std::array<int, 4> ParseVersion(const QString& version) {
    std::array<int, 4> parts{0, 0, 0, 0};
    const QStringList fields = version.split(u'.');
    for (qsizetype i = 0; i < fields.size() && i < 4; ++i) {
        bool ok = false;
        // Trimming lets " 8 . 0 " parse; "8.x.3" gives fields "8", "x" and "3", and so {8, 0, 3,
        // 0}.
        const int number = fields[i].trimmed().toInt(&ok, 10);
        parts[i] = ok ? number : 0;
    }
    return parts;
}

QString FileVersionText(const QString& rawVersion) {
    const auto v = ParseVersion(rawVersion.trimmed());
    // Worked number: "10.2" parses to {10, 2, 0, 0}, and each part is padded to four digits:
    // "0010.0002.0000.0000".
    return Format(QStringLiteral("%.4d.%.4d.%.4d.%.4d"), {v[0], v[1], v[2], v[3]});
}

QString QuotedStr(const QString& text) {
    // A NUL or half a surrogate pair would end the statement or change what it finds.
    QString quoted = WithoutInvalidCodeUnits(text);
    // Worked number: O'Brien becomes 'O''Brien' once the outer quotes are added.
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

} // namespace qn
