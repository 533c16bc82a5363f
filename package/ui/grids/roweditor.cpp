/*
 * Builds one editor widget for an editor-row definition and moves values between it and a table
 * field. The constructor creates the widget for the row's kind and sets exactly one of line_,
 * memo_, group_, check_ or combo_; widget_ is always the outer widget. Load, Text, Value, Differs
 * and SetReadOnly each branch on which of these is set, so the kind fixed at construction decides
 * their behaviour. Load blocks signals, so filling the editor emits none of the widgets' change
 * signals.
 */
#include "package/ui/grids/roweditor.h"

#include "package/core/qnerror.h"
#include "package/data/memfield.h"
#include "package/ui/grids/gridstyles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// What a line editor lets through while typing; the field checks the finished value.
QString TypingPattern(TEditorKind kind) {
    // Money, for example, accepts "-123.4567" while typing but rejects a fifth decimal or a
    // fifteenth integer digit; kinds not listed get no validator.
    switch (kind) {
    case TEditorKind::Integer:
        return QStringLiteral("-?\\d{0,18}");
    case TEditorKind::Float:
        return QStringLiteral("-?\\d*\\.?\\d*");
    case TEditorKind::Money:
        return QStringLiteral("-?\\d{0,14}(\\.\\d{0,4})?");
    case TEditorKind::Date:
        return QStringLiteral("[\\d/-]{0,10}");
    case TEditorKind::DateTime:
        return QStringLiteral("[\\d/: .-]{0,23}");
    default:
        return QString();
    }
}

} // namespace

TRowEditor::TRowEditor(const TEditorRowDef& def, QWidget* parent) : kind_(def.Kind) {
    switch (kind_) {
    case TEditorKind::FixedList:
        CreateCombo(parent);
        SetItems(def.Items);
        break;
    case TEditorKind::ValueList:
        CreateCombo(parent);
        SetValueList(def.Values);
        break;
    case TEditorKind::Check:
        check_ = new QCheckBox(parent);
        widget_ = check_;
        break;
    case TEditorKind::Button:
        CreateButton(def, parent);
        break;
    case TEditorKind::Memo:
        memo_ = new QPlainTextEdit(parent);
        // Tab moves to the next control instead of being typed into the text.
        memo_->setTabChangesFocus(true);
        // The height is the line spacing times Lines, at least one line, plus 12 pixels.
        memo_->setFixedHeight(memo_->fontMetrics().lineSpacing() * qMax(1, def.Lines) + 12);
        widget_ = memo_;
        break;
    case TEditorKind::Radio:
    case TEditorKind::CheckGroup:
        CreateGroup(def, parent);
        break;
    default:
        // Every kind not listed above, the numeric and date kinds included, gets a line editor.
        CreateLine(def, parent);
        break;
    }
}

void TRowEditor::CreateLine(const TEditorRowDef& def, QWidget* parent) {
    line_ = new QLineEdit(parent);
    widget_ = line_;
    if (def.MaxLength > 0)
        line_->setMaxLength(def.MaxLength);
    const QString pattern = TypingPattern(kind_);
    if (!pattern.isEmpty())
        line_->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line_));
    if (IsNumericKind(kind_))
        line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the background is set, because the money style leaves its text colour invalid.
    if (kind_ == TEditorKind::Money)
        line_->setStyleSheet(
            QStringLiteral("QLineEdit{%1}").arg(StyleSheetOf(QnGridStyles().S_MoneyBackground)));
}

void TRowEditor::CreateButton(const TEditorRowDef& def, QWidget* parent) {
    widget_ = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The text part is line_, so Load, Text and FocusWidget treat a button row like a line row.
    line_ = new QLineEdit(widget_);
    if (def.MaxLength > 0)
        line_->setMaxLength(def.MaxLength);
    buttonTextEditable_ = def.ButtonTextEditable;
    line_->setReadOnly(!buttonTextEditable_);
    button_ = new QToolButton(widget_);
    button_->setText(QStringLiteral("…"));
    // The button leaves the focus in the text, so the row stays the current one.
    button_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(line_, 1);
    layout->addWidget(button_);
}

QToolButton* TRowEditor::AddSecondButton(const QString& text) {
    // Only button rows get a second button, and only once; later calls return the button already
    // made.
    if (!button_ || second_)
        return second_;
    second_ = new QToolButton(widget_);
    second_->setText(text);
    second_->setFocusPolicy(Qt::NoFocus);
    widget_->layout()->addWidget(second_);
    return second_;
}

void TRowEditor::CreateCombo(QWidget* parent) {
    combo_ = new QComboBox(parent);
    // Not editable, so either a listed item or nothing can be chosen.
    combo_->setEditable(false);
    widget_ = combo_;
}

void TRowEditor::CreateGroup(const TEditorRowDef& def, QWidget* parent) {
    widget_ = new QWidget(parent);
    auto* layout = new QGridLayout(widget_);
    layout->setContentsMargins(2, 0, 2, 0);
    group_ = new QButtonGroup(widget_);
    // Only radio groups are exclusive; a check group allows several choices.
    group_->setExclusive(kind_ == TEditorKind::Radio);
    // Items fill rows left to right: with 2 columns, item 4 goes to row 2, column 0.
    columns_ = qMax(1, def.Columns);
    SetItems(def.Items);
}

// A radio group's choice, or a check group's choices in their order joined by ";".
QString TRowEditor::GroupText() const {
    QStringList checked;
    for (QAbstractButton* button : group_->buttons())
        if (button->isChecked())
            checked.append(button->text());
    return checked.join(u';');
}

void TRowEditor::LoadGroup(const QString& text) {
    // A radio group matches the whole text; a check group splits it at ";", so "a;c" checks a and
    // c.
    const QStringList wanted = kind_ == TEditorKind::Radio ? QStringList{text} : text.split(u';');
    // An exclusive group keeps one button checked unless it lets go for a moment.
    group_->setExclusive(false);
    for (QAbstractButton* button : group_->buttons()) {
        const QSignalBlocker blocker(button);
        // Empty text unchecks every button, and each button's signals are blocked while it
        // changes.
        button->setChecked(!text.isEmpty() && wanted.contains(button->text()));
    }
    group_->setExclusive(kind_ == TEditorKind::Radio);
}

bool TRowEditor::IsNumericKind(TEditorKind kind) {
    return kind == TEditorKind::Integer || kind == TEditorKind::Float || kind == TEditorKind::Money;
}

QWidget* TRowEditor::FocusWidget() const {
    if (line_)
        return line_;
    // Button rows focus their text, and groups focus their first button.
    if (group_ && !group_->buttons().isEmpty())
        return group_->buttons().first();
    return widget_;
}

void TRowEditor::SetReadOnly(bool readOnly) {
    if (line_) {
        // A button row whose text is not editable stays read-only even when the row is writable;
        // its buttons follow the row.
        line_->setReadOnly(readOnly || (button_ && !buttonTextEditable_));
        if (button_)
            button_->setEnabled(!readOnly);
        if (second_)
            second_->setEnabled(!readOnly);
    } else if (memo_) {
        memo_->setReadOnly(readOnly);
    } else {
        // Check boxes, combos and groups have no read-only state, so they are disabled instead.
        widget_->setEnabled(!readOnly);
    }
}

void TRowEditor::SetItems(const QStringList& items) {
    if (group_) {
        // Old buttons are deleted, and each new one gets its position as its id.
        for (QAbstractButton* button : group_->buttons())
            delete button;
        auto* layout = static_cast<QGridLayout*>(widget_->layout());
        for (int i = 0; i < items.size(); ++i) {
            QAbstractButton* button = kind_ == TEditorKind::Radio
                                          ? static_cast<QAbstractButton*>(new QRadioButton(items[i], widget_))
                                          : new QCheckBox(items[i], widget_);
            group_->addButton(button, i);
            layout->addWidget(button, i / columns_, i % columns_);
        }
        return;
    }
    if (!combo_)
        return;
    combo_->clear();
    combo_->addItems(items);
    // No item is chosen until Load picks one.
    combo_->setCurrentIndex(-1);
}

void TRowEditor::SetValueList(const TValueList& values) {
    if (!combo_)
        return;
    combo_->clear();
    // Each item shows its description and carries its value as item data, which Load looks up and
    // Value returns.
    for (const TValueItem& item : values.items)
        combo_->addItem(item.description, item.value);
    combo_->setCurrentIndex(-1);
}

void TRowEditor::Load(const TMemField* field) {
    const QSignalBlocker blocker(widget_);
    const QString text = field ? FieldText(*field) : QString();
    if (line_) {
        const QSignalBlocker lineBlocker(line_);
        line_->setText(text);
        line_->setCursorPosition(0);
    } else if (memo_) {
        memo_->setPlainText(text);
    } else if (group_) {
        LoadGroup(text);
    } else if (check_) {
        // Boolean fields, and a missing field, make Value answer true or false; any other type
        // answers 1 or 0.
        checkAsBoolean_ = !field || field->DataType() == ftBoolean;
        check_->setChecked(field && FieldChecked(*field));
    } else if (kind_ == TEditorKind::ValueList) {
        // An empty or unknown value leaves nothing chosen, since findData and findText answer -1
        // when nothing matches.
        combo_->setCurrentIndex(text.isEmpty() ? -1 : combo_->findData(text));
    } else {
        combo_->setCurrentIndex(text.isEmpty() ? -1 : combo_->findText(text));
    }
}

QVariant TRowEditor::Value() const {
    if (check_)
        return checkAsBoolean_ ? QVariant(check_->isChecked()) : QVariant(check_->isChecked() ? 1 : 0);
    // A value list answers the chosen item's stored value, not the description shown.
    if (kind_ == TEditorKind::ValueList)
        return combo_->currentIndex() < 0 ? QString() : combo_->currentData().toString();
    return Text();
}

QString TRowEditor::Text() const {
    if (line_)
        return line_->text();
    if (group_)
        return GroupText();
    if (memo_)
        return memo_->toPlainText();
    if (combo_)
        return combo_->currentIndex() < 0 ? QString() : combo_->currentText();
    return QString();
}

bool TRowEditor::Differs(const TMemField& field) const {
    if (check_)
        return check_->isChecked() != FieldChecked(field);
    // Everything but a check box compares as text, so a value list compares its stored value with
    // the field's text.
    return Value().toString() != FieldText(field);
}

// Line editors show what the grid shows (amounts with their decimals); lists compare the stored
// text.
QString TRowEditor::FieldText(const TMemField& field) const {
    // Any EQnError while reading the field gives empty text.
    try {
        // A date row over a date-and-time column (dates are stored with their time) shows the day.
        if (kind_ == TEditorKind::Date && field.Value().typeId() == QMetaType::QDateTime)
            return field.Value().toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        return line_ ? field.DisplayText() : field.AsString();
    } catch (const EQnError&) {
        return QString();
    }
}

bool TRowEditor::FieldChecked(const TMemField& field) const {
    try {
        return field.AsBoolean();
    } catch (const EQnError&) {
        // A field that cannot be read as a boolean counts as checked only when its text is exactly
        // "1".
        return field.AsString() == QStringLiteral("1");
    }
}
