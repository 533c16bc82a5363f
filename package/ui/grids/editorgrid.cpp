/*
 * Builds a vertical editor grid whose rows each edit one field of the current row of a TMemTable,
 * grouped under categories that can be collapsed. Each item lives at the same index in two
 * parallel lists: items_ holds its widgets and definition, and rules_.Items holds the state that
 * the rules in TEditorRowRules use to decide what is shown and where the cursor goes. The table
 * drives the editors through LoadItem and Reload. The editors write back through EnterItem and
 * CommitItem, and WriteField puts the table in edit state only when it is browsing. An event
 * filter on each editor's focus widget turns focus and keys into row moves, and signals tell the
 * window about entering, leaving, refused values and button clicks.
 */
#include "package/ui/grids/editorgrid.h"

#include "package/core/qnerror.h"
#include "package/data/memtable.h"
#include "package/ui/grids/gridstyles.h"
#include "package/ui/grids/roweditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Left indent, in pixels, for each level of category nesting. A level-2 heading gets 28 px of
// padding, and a level-1 caption gets 14 + 4 = 18 px of margin.
constexpr int IndentStep = 14;

// The focused editor is framed thick in teal, so the eye finds the current row at once.
const char* const FocusFrame = "QLineEdit:focus, QComboBox:focus, QPlainTextEdit:focus, QCheckBox:focus "
                               "{ border: 2px solid #008080; }";

} // namespace

// One grid item. A category has only Header. A row has a Label and an Editor. A companion has an
// Editor but no Label, so its caption styling goes to the row it sits beside.
struct TQnEditorGrid::TItem {
    TEditorRowDef Def;
    int Level = 0;
    QLabel* Label = nullptr;
    QToolButton* Header = nullptr;
    std::unique_ptr<TRowEditor> Editor;
    // The user typed in the editor since it last showed the field.
    bool Dirty = false;
};

// Layout column 0 holds captions, and column 1 is the only stretching column, so editors take the
// spare width. The trailing stretch in the outer layout keeps the rows packed at the top. A
// resizable widget makes the body follow the viewport's width.
TQnEditorGrid::TQnEditorGrid(QWidget* parent) : QScrollArea(parent) {
    body_ = new QWidget(this);
    auto* outer = new QVBoxLayout(body_);
    outer->setContentsMargins(0, 0, 0, 0);
    layout_ = new QGridLayout();
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setHorizontalSpacing(1);
    layout_->setVerticalSpacing(1);
    layout_->setColumnStretch(1, 1);
    layout_->setColumnStretch(2, 0);
    outer->addLayout(layout_);
    outer->addStretch(1);
    body_->setStyleSheet(QString::fromLatin1(FocusFrame));
    setWidget(body_);
    setWidgetResizable(true);
}

TQnEditorGrid::~TQnEditorGrid() = default;

// Signals from any earlier table are cut so that they no longer reach this grid. RowChanged
// reloads the editors only when the changed row is the current one. A null table leaves the grid
// unbound, and Reload then loads every editor with no field.
void TQnEditorGrid::SetDataSet(TMemTable* table) {
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    table_ = table;
    if (table) {
        connect(table, &TMemTable::CurrentRowChanged, this, &TQnEditorGrid::OnTableChanged);
        connect(table, &TMemTable::ResetDone, this, &TQnEditorGrid::OnTableChanged);
        connect(table, &TMemTable::RowsInserted, this, &TQnEditorGrid::OnTableChanged);
        connect(table, &TMemTable::RowsRemoved, this, &TQnEditorGrid::OnTableChanged);
        connect(table, &TMemTable::RowChanged, this, [this](int row) {
            if (table_ && row == table_->CurrentRow())
                OnTableChanged();
        });
    }
    Reload();
}

// Appends to rules_.Items and items_ together, which keeps an item's index the same in both lists.
// That shared index is also the item's line in the grid layout.
TQnEditorGrid::TItem& TQnEditorGrid::NewItem(const TEditorRowState& state, int level) {
    rules_.Items.append(state);
    items_.push_back(std::make_unique<TItem>());
    items_.back()->Level = level;
    return *items_.back();
}

// parentCategory is used as an index with no range check, so it must be -1 or an existing item.
// The click handler captures the index rather than a pointer, because items_ can reallocate its
// storage as items are added.
int TQnEditorGrid::AddCategory(const QString& caption, int parentCategory) {
    TEditorRowState state;
    state.Category = true;
    state.Parent = parentCategory;
    const int level = parentCategory >= 0 ? items_[parentCategory]->Level + 1 : 0;
    TItem& item = NewItem(state, level);
    const int index = ItemCount() - 1;
    item.Def.Caption = caption;
    item.Header = new QToolButton(body_);
    item.Header->setText(caption);
    item.Header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    item.Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    item.Header->setFocusPolicy(Qt::NoFocus);
    item.Header->setAutoRaise(true);
    item.Header->setStyleSheet(QStringLiteral("QToolButton{%1 font-weight: bold; text-align: left; "
                                              "padding-left: %2px;}")
                                   .arg(StyleSheetOf(QnGridStyles().S_Group))
                                   .arg(level * IndentStep));
    connect(item.Header, &QToolButton::clicked, this,
            [this, index] { SetCategoryExpanded(index, !rules_.Items[index].Expanded); });
    layout_->addWidget(item.Header, index, 0, 1, 3);
    UpdateCategoryArrow(index);
    UpdateShown();
    return index;
}

// The caption goes in column 0, and the editor spans columns 1 and 2 until a companion is added.
// The editor is loaded at once, so a row added while the table has a current row shows its value
// straight away.
int TQnEditorGrid::AddRow(int category, const TEditorRowDef& def) {
    TEditorRowState state;
    state.Parent = category;
    state.Visible = def.Visible;
    state.Required = def.Required;
    state.ReadOnly = def.ReadOnly;
    const int level = category >= 0 ? items_[category]->Level + 1 : 0;
    TItem& item = NewItem(state, level);
    const int index = ItemCount() - 1;
    item.Def = def;
    item.Label = new QLabel(def.Caption, body_);
    item.Label->setAutoFillBackground(true);
    item.Label->setContentsMargins(level * IndentStep + 4, 0, 4, 0);
    item.Label->setMinimumWidth(110);
    layout_->addWidget(item.Label, index, 0);
    CreateEditor(index, index, 1, 2);
    UpdateCaptionStyle(index);
    UpdateShown();
    LoadItem(index);
    return index;
}

// Returns -1 for a category or an index out of range. The companion takes the row's parent and
// level but not its Required flag, and it shares the row's layout line, so its own line stays
// empty.
int TQnEditorGrid::AddCompanion(int row, const TEditorRowDef& def) {
    if (row < 0 || row >= ItemCount() || rules_.Items[row].Category)
        return -1;
    TEditorRowState state;
    state.Parent = rules_.Items[row].Parent;
    state.Visible = def.Visible;
    state.ReadOnly = def.ReadOnly;
    state.CompanionOf = row;
    TItem& item = NewItem(state, items_[row]->Level);
    const int index = ItemCount() - 1;
    item.Def = def;
    // The row's editor gives up the second column to its companion.
    QWidget* owner = items_[row]->Editor->Widget();
    layout_->removeWidget(owner);
    layout_->addWidget(owner, row, 1);
    CreateEditor(index, row, 2, 1);
    UpdateShown();
    LoadItem(index);
    return index;
}

// line and column let a companion's editor sit on its owner's line. For a plain row, line equals
// index.
void TQnEditorGrid::CreateEditor(int index, int line, int column, int span) {
    TItem& item = *items_[index];
    item.Editor = std::make_unique<TRowEditor>(item.Def, body_);
    item.Editor->SetReadOnly(item.Def.ReadOnly);
    layout_->addWidget(item.Editor->Widget(), line, column, 1, span);
    WatchEditor(index);
}

// Text edits only mark the row Dirty, and the value is written when the row is left. Lists, check
// boxes and button groups make the row current and commit at once. A memo's textChanged also fires
// when LoadItem loads it, which is why LoadItem clears Dirty after loading.
void TQnEditorGrid::WatchEditor(int index) {
    TRowEditor& editor = *items_[index]->Editor;
    editor.FocusWidget()->installEventFilter(this);
    if (QLineEdit* line = editor.Line())
        connect(line, &QLineEdit::textEdited, this, [this, index] { items_[index]->Dirty = true; });
    if (QPlainTextEdit* memo = editor.Memo())
        connect(memo, &QPlainTextEdit::textChanged, this, [this, index] { items_[index]->Dirty = true; });
    if (QComboBox* combo = editor.Combo())
        connect(combo, &QComboBox::activated, this, [this, index] {
            EnterItem(index);
            CommitItem(index);
        });
    if (QCheckBox* check = editor.Check())
        connect(check, &QCheckBox::clicked, this, [this, index] {
            EnterItem(index);
            CommitItem(index);
        });
    if (QToolButton* button = editor.Button())
        connect(button, &QToolButton::clicked, this, [this, index] { OnButton(index); });
    // A group's choice is the row's value at once, as a list's is.
    if (QButtonGroup* group = editor.Group())
        connect(group, &QButtonGroup::buttonClicked, this, [this, index] {
            EnterItem(index);
            CommitItem(index);
        });
}

// Categories are skipped, and the first match wins. A companion's field name is found here too.
int TQnEditorGrid::RowOf(const QString& fieldName) const {
    for (int i = 0; i < ItemCount(); ++i) {
        if (!rules_.Items[i].Category &&
            items_[i]->Def.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Unlike RowOf, this compares captions with regard to case.
int TQnEditorGrid::CategoryOf(const QString& caption) const {
    for (int i = 0; i < ItemCount(); ++i) {
        if (rules_.Items[i].Category && items_[i]->Def.Caption == caption)
            return i;
    }
    return -1;
}

const TEditorRowDef& TQnEditorGrid::RowDef(int item) const {
    return items_.at(item)->Def;
}

QWidget* TQnEditorGrid::Editor(const QString& fieldName) const {
    const int row = RowOf(fieldName);
    return row < 0 ? nullptr : items_[row]->Editor->Widget();
}

// Returns null for a companion, since a companion has no label of its own.
QLabel* TQnEditorGrid::CaptionLabel(const QString& fieldName) const {
    const int row = RowOf(fieldName);
    return row < 0 ? nullptr : items_[row]->Label;
}

void TQnEditorGrid::SetRowVisible(const QString& fieldName, bool visible) {
    SetItemVisible(RowOf(fieldName), visible);
}

// The flag is kept both in the rules, which UpdateShown reads, and in the definition.
void TQnEditorGrid::SetItemVisible(int item, bool visible) {
    if (item < 0 || item >= ItemCount())
        return;
    rules_.Items[item].Visible = visible;
    items_[item]->Def.Visible = visible;
    UpdateShown();
}

// Only the editor is locked, and the caption style does not change. CommitItem then skips the row,
// because it checks Def.ReadOnly.
void TQnEditorGrid::SetRowReadOnly(const QString& fieldName, bool readOnly) {
    const int row = RowOf(fieldName);
    if (row < 0)
        return;
    rules_.Items[row].ReadOnly = readOnly;
    items_[row]->Def.ReadOnly = readOnly;
    items_[row]->Editor->SetReadOnly(readOnly);
}

// The caption is restyled because UpdateCaptionStyle chooses the required style from Def.Required.
void TQnEditorGrid::SetRowRequired(const QString& fieldName, bool required) {
    const int row = RowOf(fieldName);
    if (row < 0)
        return;
    rules_.Items[row].Required = required;
    items_[row]->Def.Required = required;
    UpdateCaptionStyle(row);
    UpdateShown();
}

void TQnEditorGrid::SetCategoryExpanded(int category, bool expanded) {
    if (category < 0 || category >= ItemCount() || !rules_.Items[category].Category)
        return;
    rules_.Items[category].Expanded = expanded;
    UpdateCategoryArrow(category);
    UpdateShown();
}

// Checks for a Header rather than the Category flag. The padding repeats the indent used in
// AddCategory, so the heading keeps its level.
void TQnEditorGrid::SetCategoryStyle(int category, const TQnGridStyle& style) {
    if (category < 0 || category >= ItemCount() || !items_[category]->Header)
        return;
    items_[category]->Header->setStyleSheet(
        QStringLiteral("QToolButton{%1 font-weight: bold; text-align: left; padding-left: %2px;}")
            .arg(StyleSheetOf(style))
            .arg(items_[category]->Level * IndentStep));
}

// The editor's choices change, so the field is loaded again to show its value against the new
// list.
void TQnEditorGrid::SetItems(const QString& fieldName, const QStringList& items) {
    const int row = RowOf(fieldName);
    if (row < 0)
        return;
    items_[row]->Def.Items = items;
    items_[row]->Editor->SetItems(items);
    LoadItem(row);
}

// The validator runs in WriteField before the table is touched. Throwing from it refuses the
// value, and CommitItem reports the thrown message through EditRejected.
void TQnEditorGrid::SetValidator(const QString& fieldName,
                                 std::function<void(const QVariant& value)> validate) {
    const int row = RowOf(fieldName);
    if (row >= 0)
        items_[row]->Def.Validate = std::move(validate);
}

// The row index and field name are captured when the button is added. Read-only is checked at
// click time from the rules, so a later SetRowReadOnly also silences the button. FocusItem commits
// the row that was current before SecondButtonClicked is sent.
void TQnEditorGrid::AddSecondButton(const QString& fieldName, const QString& text) {
    const int row = RowOf(fieldName);
    if (row < 0 || !items_[row]->Editor)
        return;
    QToolButton* button = items_[row]->Editor->AddSecondButton(text);
    if (!button)
        return;
    connect(button, &QToolButton::clicked, this, [this, row, fieldName] {
        if (RowState(row).ReadOnly)
            return;
        FocusItem(row);
        emit SecondButtonClicked(fieldName);
    });
}

void TQnEditorGrid::SetMaskMessage(const QString& fieldName, const QString& message) {
    const int row = RowOf(fieldName);
    if (row >= 0)
        items_[row]->Def.MaskMessage = message;
}

void TQnEditorGrid::SetValueList(const QString& fieldName, const TValueList& values) {
    const int row = RowOf(fieldName);
    if (row < 0)
        return;
    items_[row]->Def.Values = values;
    items_[row]->Editor->SetValueList(values);
    LoadItem(row);
}

void TQnEditorGrid::SetShowMode(TEditorShowMode mode) {
    rules_.ShowMode = mode;
    UpdateShown();
}

QString TQnEditorGrid::CurrentField() const {
    return current_ < 0 ? QString() : items_[current_]->Def.FieldName;
}

void TQnEditorGrid::FocusRow(const QString& fieldName) {
    FocusItem(RowOf(fieldName));
}

// Does nothing for -1, out-of-range or category items, which lets MovePrior pass on a -1 from Next
// unchanged. EnterItem commits the previous row before focus moves.
void TQnEditorGrid::FocusItem(int item) {
    if (item < 0 || item >= ItemCount() || rules_.Items[item].Category)
        return;
    EnterItem(item);
    TRowEditor& editor = *items_[item]->Editor;
    ensureWidgetVisible(editor.Widget());
    editor.FocusWidget()->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* line = editor.Line())
        line->selectAll();
}

// When Next finds no further stop, the current row is committed and LastRowPassed is sent, while
// the row stays current. A refused value is still followed by the signal, since CommitItem's
// result is not checked here.
void TQnEditorGrid::MoveNext() {
    const int next = rules_.Next(current_, true);
    if (next >= 0) {
        FocusItem(next);
        return;
    }
    if (current_ >= 0)
        CommitItem(current_);
    emit LastRowPassed();
}

void TQnEditorGrid::MovePrior() {
    FocusItem(rules_.Next(current_, false));
}

bool TQnEditorGrid::PostEditor() {
    return current_ < 0 || CommitItem(current_);
}

// current_ is cleared before the restyle so that the old caption drops its selection style. On
// refusal the row stays current and no RowLeft is sent.
bool TQnEditorGrid::LeaveCurrentRow() {
    if (current_ < 0)
        return true;
    const int old = current_;
    if (!CommitItem(old))
        return false;
    current_ = -1;
    UpdateCaptionStyle(old);
    emit RowLeft(items_[old]->Def.FieldName);
    return true;
}

// The table is posted only when the editor's value was accepted and the table is in an editing
// state.
void TQnEditorGrid::Post() {
    if (PostEditor() && table_ && table_->Editing())
        table_->Post();
}

// The current row's editor is skipped while Dirty, so a table signal arriving in the middle of
// typing does not wipe the user's text.
void TQnEditorGrid::Reload() {
    for (int i = 0; i < ItemCount(); ++i) {
        if (!rules_.Items[i].Category && !(i == current_ && items_[i]->Dirty))
            LoadItem(i);
    }
}

// A null field, a field missing from the table, or text that is only whitespace counts as empty.
bool TQnEditorGrid::ItemFilled(int item) const {
    const TMemField* field = table_ ? table_->FindField(items_[item]->Def.FieldName) : nullptr;
    return field && !field->IsNull() && !field->AsString().trimmed().isEmpty();
}

// Rows hidden by the window are not asked for; rows in a collapsed category are. A row and its
// companion are one entry (the age and its unit): filled when either is.
int TQnEditorGrid::FirstEmptyRequiredRow(const QStringList& exempt) const {
    // Companions are skipped as entries of their own. The inner scan looks for any item whose
    // CompanionOf is i: with the age empty and its unit filled, the age row is not reported.
    for (int i = 0; i < ItemCount(); ++i) {
        const TEditorRowState& state = rules_.Items[i];
        if (state.Category || state.CompanionOf >= 0 || !state.Required || !rules_.Present(i) ||
            exempt.contains(RowDef(i).FieldName))
            continue;
        if (ItemFilled(i))
            continue;
        bool companionFilled = false;
        for (int j = 0; j < ItemCount() && !companionFilled; ++j)
            companionFilled = rules_.Items[j].CompanionOf == i && ItemFilled(j);
        if (!companionFilled)
            return i;
    }
    return -1;
}

// Only focus-in and key presses on known editor widgets are looked at. Focus-in is never consumed,
// and a key is swallowed only when HandleKey handled it.
bool TQnEditorGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress) {
        const int index = IndexOfWidget(watched);
        if (index >= 0 && event->type() == QEvent::FocusIn)
            EnterItem(index);
        else if (index >= 0 && HandleKey(index, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

// Ctrl+Enter in a memo inserts a line break, while a plain Enter in a memo moves on like anywhere
// else. The row is made current before any move, in case the key arrived without a focus-in. Tab
// with any modifier is left to Qt, and Backtab is Shift+Tab.
bool TQnEditorGrid::HandleKey(int index, QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && items_[index]->Editor->Memo() && (event->modifiers() & Qt::ControlModifier)) {
        items_[index]->Editor->Memo()->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    EnterItem(index);
    if (entryKeys_ && key == Qt::Key_Escape)
        return true;
    if (enter && entryKeys_ && EntryEnter(index))
        return true;
    if (enter || (key == Qt::Key_Tab && event->modifiers() == Qt::NoModifier)) {
        MoveNext();
        return true;
    }
    if (key == Qt::Key_Backtab) {
        MovePrior();
        return true;
    }
    return false;
}

// There is no way to switch the entry keys off again; a later call only replaces the three lists.
void TQnEditorGrid::SetEntryKeys(const QStringList& lookupRows, const QStringList& freeTextRows,
                                 const QStringList& exempt) {
    entryKeys_ = true;
    lookupRows_ = lookupRows;
    freeTextRows_ = freeTextRows;
    enterExempt_ = exempt;
}

// Example on a look-up row: stored "A01" and typed "A01" differ in nothing, so an ordinary row
// opens only if the typed text is empty. A free-text row opens only for a non-empty text that
// differs, such as "abc". With no active table, any text counts as differing.
bool TQnEditorGrid::EntryEnter(int index) {
    TItem& item = *items_[index];
    const TEditorRowState& state = rules_.Items[index];
    if (!item.Editor || state.ReadOnly)
        return false;
    const QString field = item.Def.FieldName;
    const QString typed = item.Editor->Text().trimmed();
    if (item.Editor->Button() && lookupRows_.contains(field, Qt::CaseInsensitive)) {
        const TMemField* stored = table_ && table_->Active() ? table_->FindField(field) : nullptr;
        const bool differs = !stored || typed != stored->AsString().trimmed();
        const bool open = freeTextRows_.contains(field, Qt::CaseInsensitive) ? differs && !typed.isEmpty()
                                                                             : differs || typed.isEmpty();
        if (open) {
            OnButton(index);
            return true;
        }
    }
    // A required row left empty keeps the cursor.
    return item.Editor->Line() && state.Required && typed.isEmpty() &&
           !enterExempt_.contains(field, Qt::CaseInsensitive);
}

// Matches only each editor's focus widget, so second buttons and other child widgets give -1.
int TQnEditorGrid::IndexOfWidget(QObject* object) const {
    for (int i = 0; i < ItemCount(); ++i) {
        if (items_[i]->Editor && items_[i]->Editor->FocusWidget() == object)
            return i;
    }
    return -1;
}

// Leaving a row writes its value before the window hears of the move: what a window does on
// RowLeft (parsing an identity-card number, say) reads the field.
void TQnEditorGrid::EnterItem(int index) {
    if (index == current_)
        return;
    const int old = current_;
    if (old >= 0)
        CommitItem(old);
    current_ = index;
    if (old >= 0) {
        UpdateCaptionStyle(old);
        emit RowLeft(items_[old]->Def.FieldName);
    }
    UpdateCaptionStyle(index);
    emit RowEntered(items_[index]->Def.FieldName);
}

// Read-only rows, rows with no field and an inactive table count as success, and so does a nested
// call while a write is in progress. An editor whose value equals the field's only clears Dirty.
bool TQnEditorGrid::CommitItem(int index) {
    TItem& item = *items_[index];
    TMemField* field = table_ ? table_->FindField(item.Def.FieldName) : nullptr;
    if (committing_ || !item.Editor || item.Def.ReadOnly || !field || !table_->Active())
        return true;
    if (!item.Editor->Differs(*field)) {
        item.Dirty = false;
        return true;
    }
    // committing_ makes OnTableChanged skip reloads set off by the write itself, and it stops a
    // nested commit. It is reset on both paths before anything else runs.
    committing_ = true;
    try {
        WriteField(index, item.Editor->Value());
    } catch (const std::exception& e) {
        committing_ = false;
        const auto* error = dynamic_cast<const EQnError*>(&e);
        item.Dirty = false;
        LoadItem(index);
        emit EditRejected(item.Def.FieldName, error ? error->Message() : QString::fromUtf8(e.what()));
        return false;
    }
    committing_ = false;
    item.Dirty = false;
    // After a write every editor shows the table as it stands then, except a current row still
    // marked Dirty.
    Reload();
    emit ValueChanged(item.Def.FieldName);
    return true;
}

// The mask must match the whole text, and empty text is not checked. A custom message has each
// "%1" replaced by the typed text. Otherwise a default message naming the caption is thrown.
void TQnEditorGrid::WriteField(int index, const QVariant& value) {
    const TEditorRowDef& def = items_[index]->Def;
    const QString text = items_[index]->Editor->Text();
    if (!def.Mask.isEmpty() && !text.isEmpty() &&
        !QRegularExpression(QRegularExpression::anchoredPattern(def.Mask)).match(text).hasMatch())
        throw EQnError(def.MaskMessage.isEmpty()
                           ? QStringLiteral("[%1]的格式不正确.").arg(def.Caption)
                           : QString(def.MaskMessage).replace(QStringLiteral("%1"), text));
    if (def.Validate)
        def.Validate(value);
    // Edit is called only from browse state; a table already inserting or editing is written
    // directly.
    if (table_->State() == dsBrowse)
        table_->Edit();
    table_->FieldByName(def.FieldName).SetValue(value);
}

// Without an active table or a current row, the editor is loaded with no field. Dirty is cleared
// afterwards because loading a memo sets it through textChanged.
void TQnEditorGrid::LoadItem(int index) {
    TItem& item = *items_[index];
    if (!item.Editor)
        return;
    const bool hasRow = table_ && table_->Active() && table_->CurrentRow() >= 0;
    item.Editor->Load(hasRow ? table_->FindField(item.Def.FieldName) : nullptr);
    item.Dirty = false;
}

void TQnEditorGrid::OnTableChanged() {
    if (!committing_)
        Reload();
}

// The click first makes the row current and writes its value, so the handler reads the field as
// shown. A refused value stops both the signal and the callback. Only EQnError from the callback
// is turned into EditRejected.
void TQnEditorGrid::OnButton(int index) {
    FocusItem(index);
    if (!CommitItem(index))
        return;
    const TEditorRowDef& def = items_[index]->Def;
    emit ButtonClicked(def.FieldName);
    if (!def.OnButton)
        return;
    try {
        def.OnButton();
    } catch (const EQnError& e) {
        emit EditRejected(def.FieldName, e.Message());
    }
}

void TQnEditorGrid::UpdateShown() {
    for (int i = 0; i < ItemCount(); ++i) {
        const bool shown = rules_.Shown(i);
        TItem& item = *items_[i];
        if (item.Header)
            item.Header->setVisible(shown);
        if (item.Label)
            item.Label->setVisible(shown);
        if (item.Editor)
            item.Editor->Widget()->setVisible(shown);
    }
}

// A companion has no label, so it styles its owner's caption. The owner counts as current when the
// cursor is on it or on its companion. The selection style takes precedence over the required
// style, and an empty sheet clears the label's style.
void TQnEditorGrid::UpdateCaptionStyle(int index) {
    const int owner = rules_.Items[index].CompanionOf;
    if (owner >= 0)
        index = owner;
    TItem& item = *items_[index];
    if (!item.Label)
        return;
    const TQnGridStyles& styles = QnGridStyles();
    QString sheet;
    const bool current = current_ >= 0 && (current_ == index || rules_.Items[current_].CompanionOf == index);
    if (current)
        sheet = StyleSheetOf(styles.S_Selection);
    else if (item.Def.Required)
        sheet = StyleSheetOf(styles.S_MustInput);
    item.Label->setStyleSheet(sheet.isEmpty() ? QString() : QStringLiteral("QLabel{%1}").arg(sheet));
}

// Shows a down arrow when expanded and a right arrow when collapsed. Items without a header are
// left alone.
void TQnEditorGrid::UpdateCategoryArrow(int index) {
    if (QToolButton* header = items_[index]->Header)
        header->setArrowType(rules_.Items[index].Expanded ? Qt::DownArrow : Qt::RightArrow);
}
