/*
 * Parses name=value lines into an ordered list and answers look-ups with a linear,
 * case-insensitive scan, so the first matching line wins. Text, Int and Float all build on Value.
 * Each falls back to the caller's default when the line is missing or its value is unusable.
 */
#include "common/paramtext.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace qn {

TParamText::TParamText(const QString& text)
    : TParamText(
          FromLines(text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts))) {}

TParamText TParamText::FromLines(const QStringList& lines) {
    TParamText params;
    for (const QString& line : lines) {
        // Splits at the first "=", so a value may contain "=": "url=a=b" gives name "url" and
        // value "a=b".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString name = line.left(equals).trimmed();
        if (!name.isEmpty())
            params.lines_.append({name, line.mid(equals + 1)});
    }
    return params;
}

std::optional<QString> TParamText::Value(const QString& name) const {
    const QString wanted = name.trimmed();
    for (const Line& line : lines_) {
        if (line.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return line.value;
    }
    return std::nullopt;
}

QString TParamText::Text(const QString& name, const QString& def) const {
    const std::optional<QString> value = Value(name);
    const QString text = value ? value->trimmed() : QString();
    return text.isEmpty() ? def : text;
}

int TParamText::Int(const QString& name, int def) const {
    const std::optional<QString> value = Value(name);
    if (!value)
        return def;
    bool ok = false;
    // A value with extra characters, such as "12px", is not a number, so the default is returned.
    const int number = value->trimmed().toInt(&ok, 10);
    return ok ? number : def;
}

double TParamText::Float(const QString& name, double def) const {
    const std::optional<QString> value = Value(name);
    if (!value)
        return def;
    bool ok = false;
    // The C locale fixes "." as the decimal separator whatever the user's locale; isfinite turns
    // "inf" and "nan" into the default.
    const double number = QLocale::c().toDouble(value->trimmed(), &ok);
    return ok && std::isfinite(number) ? number : def;
}

QStringList TParamText::Names() const {
    QStringList names;
    for (const Line& line : lines_)
        names.append(line.name);
    return names;
}

} // namespace qn
