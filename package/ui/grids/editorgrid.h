#pragma once
// The editor-row grid: a vertical grid of captioned rows, each editing one field of the current
// row of an in-memory table, grouped under collapsible categories.
//
// Values reach the table when the cursor leaves a row (lists and check boxes at once, on every
// choice): the table is put in edit state and the field written; posting is the window's business
// (or Post here). Enter and Tab go to the next row the cursor stops on (see editorrowrules.h),
// Shift+Tab back; Enter on the last one reports LastRowPassed. In a memo Ctrl+Enter breaks the
// line. Required rows show their caption in the required style.

#include "package/data/memtable.h"
#include "package/ui/grids/editorrow.h"
#include "package/ui/grids/editorrowrules.h"

#include <QPointer>
#include <QScrollArea>
#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class QToolButton;
class TMemTable;
class TRowEditor;
struct TQnGridStyle;

class TQnEditorGrid : public QScrollArea {
    Q_OBJECT

public:
    explicit TQnEditorGrid(QWidget* parent = nullptr);
    ~TQnEditorGrid() override;

    void SetDataSet(TMemTable* table);
    TMemTable* DataSet() const { return table_; }

    // Items are shown in the order they are added; a category's rows follow it. Both answer the
    // item's index.
    int AddCategory(const QString& caption, int parentCategory = -1);
    int AddRow(int category, const TEditorRowDef& def);
    // An editor beside a row's editor, on the same line, without a caption of its own; the cursor
    // stops on it after the row.
    int AddCompanion(int row, const TEditorRowDef& def);
    int ItemCount() const { return int(items_.size()); }
    // The row of a field (names compared without regard to case), or the category of a caption;
    // -1 when there is none.
    int RowOf(const QString& fieldName) const;
    int CategoryOf(const QString& caption) const;
    const TEditorRowDef& RowDef(int item) const;
    const TEditorRowState& RowState(int item) const { return rules_.Items.at(item); }
    QWidget* Editor(const QString& fieldName) const;
    QLabel* CaptionLabel(const QString& fieldName) const;

    void SetRowVisible(const QString& fieldName, bool visible);
    void SetRowReadOnly(const QString& fieldName, bool readOnly);
    void SetRowRequired(const QString& fieldName, bool required);
    void SetItemVisible(int item, bool visible);
    void SetCategoryExpanded(int category, bool expanded);
    // A heading in another of the package's styles than the groups' own.
    void SetCategoryStyle(int category, const TQnGridStyle& style);
    bool IsShown(int item) const { return rules_.Shown(item); }
    void SetItems(const QString& fieldName, const QStringList& items);
    void SetValidator(const QString& fieldName, std::function<void(const QVariant& value)> validate);
    void SetValueList(const QString& fieldName, const TValueList& values);
    void SetMaskMessage(const QString& fieldName, const QString& message);
    // The keyboard of a data-entry grid: Enter on an editable look-up row opens its look-up (a
    // free-text row only for a typed text that differs from the value, any other when the text
    // differs or is empty), Enter stays on a required text row left empty (rows in `exempt`
    // excepted), Esc does nothing.
    void SetEntryKeys(const QStringList& lookupRows, const QStringList& freeTextRows,
                      const QStringList& exempt);
    // Gives a button row a second button; a click is told by SecondButtonClicked.
    void AddSecondButton(const QString& fieldName, const QString& text);

    void SetCursorMode(TEditorCursorMode mode) { rules_.CursorMode = mode; }
    TEditorCursorMode CursorMode() const { return rules_.CursorMode; }
    void SetShowMode(TEditorShowMode mode);
    TEditorShowMode ShowMode() const { return rules_.ShowMode; }

    // The current row (item index, -1 without one) and its field.
    int CurrentItem() const { return current_; }
    QString CurrentField() const;
    // Makes the row current and gives its editor the focus.
    void FocusRow(const QString& fieldName);
    void FocusItem(int item);
    // Moves as Enter and Shift+Tab do.
    void MoveNext();
    void MovePrior();

    // Writes the current row's editor to the table; false when the value was refused.
    bool PostEditor();
    // Writes the current row's editor and leaves the row (RowLeft is told), so that no row is
    // current; false when the value was refused.
    bool LeaveCurrentRow();
    // PostEditor, then posts the table when it is editing.
    void Post();
    // Shows the table's current row again in every editor.
    void Reload();
    // The first shown required row whose field is empty, -1 when every one is filled.
    // The first present required row left empty (a companion filled counts); rows named in
    // exempt are not looked at. -1 when none.
    int FirstEmptyRequiredRow(const QStringList& exempt = {}) const;

signals:
    void RowEntered(const QString& fieldName);
    void RowLeft(const QString& fieldName);
    void ValueChanged(const QString& fieldName);
    void ButtonClicked(const QString& fieldName);
    void SecondButtonClicked(const QString& fieldName);
    void EditRejected(const QString& fieldName, const QString& message);
    // Enter on the last row the cursor stops on.
    void LastRowPassed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ItemFilled(int item) const;
    struct TItem;

    TItem& NewItem(const TEditorRowState& state, int level);
    void CreateEditor(int index, int line, int column, int span);
    void WatchEditor(int index);
    bool HandleKey(int index, QKeyEvent* event);
    // The entry keys' Enter: true when it opened the look-up or stayed.
    bool EntryEnter(int index);
    void EnterItem(int index);
    bool CommitItem(int index);
    void WriteField(int index, const QVariant& value);
    void LoadItem(int index);
    void OnTableChanged();
    void OnButton(int index);
    void UpdateShown();
    void UpdateCaptionStyle(int index);
    void UpdateCategoryArrow(int index);
    int IndexOfWidget(QObject* object) const;

    QPointer<TMemTable> table_;
    QWidget* body_ = nullptr;
    QGridLayout* layout_ = nullptr;
    std::vector<std::unique_ptr<TItem>> items_;
    TEditorRowRules rules_;
    int current_ = -1;
    bool committing_ = false;
    bool entryKeys_ = false;
    QStringList lookupRows_;
    QStringList freeTextRows_;
    QStringList enterExempt_;
};
