#pragma once
// One row of an editor-row grid: the field it edits, its caption, how it is edited and its flags.

#include "package/db/valuelist.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

enum class TEditorKind {
    Text,       // line of text; Mask (a regular expression the whole text must match), MaxLength
    Integer,    // whole number
    Float,      // decimal number
    Money,      // exact amount, at most four decimals
    Date,       // "yyyy-MM-dd"
    DateTime,   // "yyyy-MM-dd HH:mm:ss"
    FixedList,  // a choice of texts (Items); the text is the value
    ValueList,  // a key/display drop-down (Values): the key is stored, the description shown
    Check,      // ticked or not: a boolean field, or 1 and 0 in any other field
    Button,     // a text with a button that calls OnButton (pickers open from it)
    Memo,       // several lines of text (Lines of them in view)
    Radio,      // one of Items as radio buttons in Columns columns; the text is the value
    CheckGroup, // any of Items as check boxes in Columns columns; the value is the checked texts
                // joined by ";"
};

struct TEditorRowDef {
    QString FieldName;
    QString Caption;
    TEditorKind Kind = TEditorKind::Text;
    bool ReadOnly = false;
    bool Required = false;
    bool Visible = true;
    QString Mask;
    // The refusal of a text the mask does not match, "%1" standing for the text; empty: the
    // caption's "[..]的格式不正确.".
    QString MaskMessage;
    int MaxLength = 0; // 0: no limit
    QStringList Items;
    int Columns = 1; // radio and check groups
    int Lines = 3;   // memos
    TValueList Values;
    // Button rows: whether the text may be typed as well as picked.
    bool ButtonTextEditable = true;
    std::function<void()> OnButton;
    // Checks a value before it reaches the field; raising EQnError refuses it (the editor shows the
    // field's value again and the grid reports EditRejected with the message).
    std::function<void(const QVariant& value)> Validate;
};
