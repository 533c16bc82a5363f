#pragma once
// One of the hospital's own fields of a record (table code "VAA1" patient, "VAE1" stay), as its
// definition row gives it (script 17985): how it is edited, its caption, default, choices or
// look-up, and whether it must be filled. No widgets: the window builds its row from this.

#include <QList>
#include <QString>
#include <QStringList>

class TMemTable;

// The editor of a field (FieldShow).
enum class TCustomFieldKind {
    Text = 0,
    Memo = 1,
    Date = 2,
    List = 3,      // a fixed list: the choices' values
    ImageList = 4, // the choices' keys stored, their values shown
    Lookup = 5,    // a text with a look-up (SearchSql) giving an id and a value
    Radio = 6,     // one of the choices' values
    Check = 7,     // several of the choices' values, as one text
};

// A choice of a list, radio or check field: the definition JSON's {"key": .., "value": ..}.
struct TCustomChoice {
    QString Key;
    QString Value;
    bool operator==(const TCustomChoice&) const = default;
};

// The rows of custom fields in a window carry this tag.
inline constexpr int kCustomFieldTag = 88888;
// The separator of a check field's checked values in its text.
inline const QChar kCheckSeparator = u';';

struct TCustomField {
    QString TableCode;
    QString GroupName;
    TCustomFieldKind Kind = TCustomFieldKind::Text;
    QString Definition; // BPO02, the definition JSON
    QList<TCustomChoice> Choices;
    QString FieldName;
    QString Caption;
    QString DefValue;
    QString SearchSql;
    QString KeyId;
    QString KeyValue;
    QString DataRows;
    QString DateProperty;
    QString MustInput;
    int Id = 0;    // BPO01
    int Order = 0; // FieldOrder

    // The definition row at the table's current row (script 17985's columns).
    static TCustomField FromRow(const TMemTable& row, const QString& tableCode);

    bool Required() const { return MustInput.trimmed().toUpper() == QLatin1String("TRUE"); }
    bool IsLookup() const { return Kind == TCustomFieldKind::Lookup; }
    // A date field without its time ("DateProperty" 1).
    bool DateOnly() const { return DateProperty.trimmed() == QLatin1String("1"); }
    // A memo's visible lines: DataRows, 2 when it is no number.
    int MemoLines() const;
    // A radio or check group's columns: DataRows, 1 when it is no number.
    int Columns() const;
    // The choices' values (list, radio, check), in order.
    QStringList ChoiceValues() const;
    // Whether the value may be held: any for free fields; for lists and radios one of the values
    // (a list of pictures: a key), for checks only values; empty always.
    bool Accepts(const QString& value) const;
    // Raises "[caption]的值[..]不在可选项目中." for a value the field does not accept.
    void CheckValue(const QString& value) const;
    // The member of the values JSON that holds a look-up's picked id.
    QString IdName() const { return FieldName + QStringLiteral("_ID"); }
};

// The choices of a definition JSON ({"DataList": [...]}); none for an empty text. Raises
// "字段定义不是有效的JSON." for a text that is not a definition.
QList<TCustomChoice> ParseCustomChoices(const QString& definition);
// The definition JSON of the choices.
QString CustomChoicesJson(const QList<TCustomChoice>& choices);
// The choices as the administrator types them, one "key=value" a line (a line without "=" is its
// own key and value); blank lines skipped. And back.
QList<TCustomChoice> ChoicesFromLines(const QString& lines);
QString ChoicesToLines(const QList<TCustomChoice>& choices);
