/*
 * Reads settings rows into two maps keyed by row name: layout flags for parameter numbers 0 to 99,
 * and input-method names for 201 and above. A later row with the same name replaces an earlier
 * one. Layout strings are completed to three flags when stored and parsed into required, editable
 * and visible when asked for.
 */
#include "package/features/admission/fieldsettings.h"

#include "package/data/memtable.h"

TFieldSettings TFieldSettings::FromRows(TMemTable& rows) {
    TFieldSettings settings;
    for (rows.First(); !rows.Eof(); rows.Next())
        settings.AddRow(rows.FieldByName(QStringLiteral("ParamNo")).AsInteger(),
                        rows.FieldByName(QStringLiteral("Name")).AsString().trimmed(),
                        rows.FieldByName(QStringLiteral("Value")).AsString());
    return settings;
}

void TFieldSettings::AddRow(int paramNo, const QString& name, const QString& value) {
    // Numbers from 100 to 200, and negative ones, are ignored.
    if (paramNo >= 0 && paramNo <= 99)
        layouts_.insert(name, CompleteLayout(value));
    else if (paramNo >= 201)
        inputMethods_.insert(name, value);
}

// Pads the value with "1" to at least three flags and always ends it with ";". For example, "0;"
// gives "0;1;1;" and "" gives "1;1;1;". Flags beyond the third are kept.
QString TFieldSettings::CompleteLayout(const QString& value) {
    QStringList flags = value.trimmed().split(u';');
    if (!flags.isEmpty() && flags.last().isEmpty())
        flags.removeLast();
    while (flags.size() < 3)
        flags.append(QStringLiteral("1"));
    return flags.join(u';') + u';';
}

// Any flag other than exactly "1" reads as false, so "0;1;1;" means not required, but editable and
// visible.
TRowLayout TFieldSettings::ParseLayout(const QString& value) {
    const QStringList flags = CompleteLayout(value).split(u';');
    TRowLayout layout;
    layout.Required = flags.value(0) == QLatin1String("1");
    layout.Editable = flags.value(1) == QLatin1String("1");
    layout.Visible = flags.value(2) == QLatin1String("1");
    return layout;
}

// A row without an entry gives no layout, which keeps an unset row apart from one whose flags are
// all off.
std::optional<TRowLayout> TFieldSettings::Layout(const QString& rowName) const {
    const auto it = layouts_.constFind(rowName);
    if (it == layouts_.constEnd())
        return std::nullopt;
    return ParseLayout(*it);
}

QString TFieldSettings::InputMethod(const QString& rowName) const {
    const QString name = inputMethods_.value(rowName).trimmed();
    // The name "0" means no input method and is answered as an empty string.
    return name == QLatin1String("0") ? QString() : name;
}

namespace {

// The lines are sorted so that their order does not depend on the hash's order.
QStringList Lines(const QHash<QString, QString>& values) {
    QStringList lines;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        lines.append(it.key() + u'=' + it.value());
    lines.sort();
    return lines;
}

} // namespace

QStringList TFieldSettings::LayoutLines() const {
    return Lines(layouts_);
}

QStringList TFieldSettings::InputMethodLines() const {
    return Lines(inputMethods_);
}
