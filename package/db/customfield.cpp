/*
 * Turns one definition row into a TCustomField, reads and writes the choices of its definition
 * JSON, and checks a value against the field's kind. FromRow reads columns by name and parses
 * Definition into Choices at once, so a malformed definition raises while the row is read. Accepts
 * is the rule behind CheckValue. ChoicesFromLines and ChoicesToLines convert the administrator's
 * one-line-per-choice text, and CustomChoicesJson writes the stored form that ParseCustomChoices
 * reads back.
 */
#include "package/db/customfield.h"

#include "package/core/format.h"
#include "package/core/qnerror.h"
#include "package/data/memtable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Only a positive integer counts, spaces around it allowed: " 4 " gives 4, while "0", "-3", "abc"
// or empty text give the fallback.
int NumberOr(const QString& text, int fallback) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

// A JSON member as text, whatever its kind (a number a hospital wrote without quotes, say).
QString MemberText(const QJsonObject& object, const QString& name) {
    const QJsonValue value = object.value(name);
    // A JSON number 12 comes back as "12"; a missing or null member comes back as empty text.
    return value.isString() ? value.toString() : value.toVariant().toString();
}

} // namespace

TCustomField TCustomField::FromRow(const TMemTable& row, const QString& tableCode) {
    // A column the row lacks reads as empty text rather than raising.
    const auto text = [&](const char* name) {
        const TMemField* field = row.FindField(QString::fromLatin1(name));
        return field ? field->AsString() : QString();
    };
    TCustomField field;
    field.TableCode = tableCode;
    field.GroupName = text("GroupName");
    // FieldShow is clamped to the enum's range: 9 becomes Check, and -1 becomes Text. A non-number
    // also becomes Text, because toInt gives 0.
    field.Kind = TCustomFieldKind(qBound(0, text("FieldShow").toInt(), 7));
    field.Definition = text("BPO02");
    // Parsing here means a bad definition JSON raises out of FromRow itself.
    field.Choices = ParseCustomChoices(field.Definition);
    field.FieldName = text("FieldName").trimmed();
    field.Caption = text("FieldCaption");
    field.DefValue = text("DefValue");
    field.SearchSql = text("SearchSql");
    field.KeyId = text("KeyID").trimmed();
    field.KeyValue = text("KeyValue").trimmed();
    field.DataRows = text("DataRows");
    field.DateProperty = text("DateProperty");
    field.MustInput = text("MustInput");
    field.Id = text("BPO01").toInt();
    field.Order = text("FieldOrder").toInt();
    return field;
}

int TCustomField::MemoLines() const {
    return NumberOr(DataRows, 2);
}

int TCustomField::Columns() const {
    return NumberOr(DataRows, 1);
}

QStringList TCustomField::ChoiceValues() const {
    QStringList values;
    for (const TCustomChoice& choice : Choices)
        values.append(choice.Value);
    return values;
}

bool TCustomField::Accepts(const QString& value) const {
    if (value.isEmpty())
        return true;
    switch (Kind) {
    case TCustomFieldKind::List:
    case TCustomFieldKind::Radio:
        // The values list is rebuilt on each call, so the match is exact and case-sensitive.
        return ChoiceValues().contains(value);
    case TCustomFieldKind::ImageList:
        // A picture list stores the key, so the key is compared here, not the shown value.
        return std::any_of(Choices.begin(), Choices.end(),
                           [&](const TCustomChoice& c) { return c.Key == value; });
    case TCustomFieldKind::Check: {
        const QStringList values = ChoiceValues();
        // Each piece must be a value. With values a, b and c, "a;b" is accepted, but "a;;b" or
        // "a;" leave an empty piece and are refused unless some choice's value is empty.
        const QStringList checked = value.split(kCheckSeparator);
        return std::all_of(checked.begin(), checked.end(),
                           [&](const QString& v) { return values.contains(v); });
    }
    // Text, Memo, Date and Lookup fields take any text.
    default:
        return true;
    }
}

void TCustomField::CheckValue(const QString& value) const {
    if (!Accepts(value))
        throw EQnError(Format(QStringLiteral("[%s]的值[%s]不在可选项目中."), {Caption, value}));
}

QList<TCustomChoice> ParseCustomChoices(const QString& definition) {
    if (definition.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(definition.toUtf8(), &error);
    // Valid JSON that is an array or a scalar is refused as well; only an object is a definition.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw EQnError(QStringLiteral("字段定义不是有效的JSON."));
    QList<TCustomChoice> choices;
    // A missing or non-array DataList gives no choices, and an item that is not an object gives a
    // choice with an empty key and value.
    for (const QJsonValue& item : doc.object().value(QStringLiteral("DataList")).toArray()) {
        const QJsonObject object = item.toObject();
        choices.append(
            {MemberText(object, QStringLiteral("key")), MemberText(object, QStringLiteral("value"))});
    }
    return choices;
}

QString CustomChoicesJson(const QList<TCustomChoice>& choices) {
    QJsonArray list;
    for (const TCustomChoice& choice : choices)
        list.append(
            QJsonObject{{QStringLiteral("key"), choice.Key}, {QStringLiteral("value"), choice.Value}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("DataList"), list}}).toJson(QJsonDocument::Compact));
}

QList<TCustomChoice> ChoicesFromLines(const QString& lines) {
    QList<TCustomChoice> choices;
    for (const QString& line : lines.split(u'\n')) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c".
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0)
            choices.append({text, text});
        else
            choices.append({text.left(equals).trimmed(), text.mid(equals + 1).trimmed()});
    }
    return choices;
}

QString ChoicesToLines(const QList<TCustomChoice>& choices) {
    QStringList lines;
    for (const TCustomChoice& choice : choices)
        lines.append(choice.Key == choice.Value ? choice.Value : choice.Key + u'=' + choice.Value);
    return lines.join(u'\n');
}
