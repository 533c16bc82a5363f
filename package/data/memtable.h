#pragma once
// The in-memory table every window works on: field definitions, rows held in memory, a current
// row with edit and insert states, a filter, handlers around posting, deleting and scrolling, and
// notifications for the item model that shows it.
//
// Rows are kept in one vector; the filter is evaluated when it or a row changes, into the list of
// visible rows that navigation, RecordCount and the model use. Record numbers count visible rows
// from 1.
//
// Navigation and editing follow the usual data-set rules: moving to another row (or appending,
// inserting, filtering, locating) posts a pending edit when a field was changed and cancels it
// otherwise; Edit on an empty table inserts; Delete while inserting cancels the new row; Post and
// Cancel outside edit and insert do nothing. A handler that raises in BeforePost or BeforeDelete
// stops the operation with the table unchanged.

#include "package/data/fielddef.h"
#include "package/data/filterexpr.h"
#include "package/data/memfield.h"
#include "package/data/memrow.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

class TMemTable : public QObject, private TFieldRowAccess {
    Q_OBJECT

public:
    using TEvent = std::function<void(TMemTable&)>;

    explicit TMemTable(QObject* parent = nullptr);
    ~TMemTable() override;

    // --- Structure (changed only while the table is closed) ---
    TMemField& AddField(const QString& name, TFieldType type, int size = 0);
    void SetFieldDefs(const TFieldDefs& defs);
    TFieldDefs FieldDefs() const;
    void ClearFields();
    int FieldCount() const { return int(fields_.size()); }
    TMemField& Field(int index) const;
    // Names are matched without regard to case; a missing one raises "字段名称 X 不存在.".
    TMemField& FieldByName(const QString& name) const;
    TMemField* FindField(const QString& name) const;
    int FieldIndex(const QString& name) const;
    // Every field writable (or every field read-only).
    void SetAllWritable(bool writable = true);

    // --- Opening, loading and copying ---
    // Open fires AfterScroll on the first row; Close drops the rows and any pending edit.
    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    // In edit or insert state.
    bool Editing() const { return state_ == dsEdit || state_ == dsInsert; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }
    // Closes, takes the columns and opens on the given rows (first row current, AfterScroll fired).
    // Values are converted to the columns' types; a value that does not convert raises, or with
    // skipBadRows leaves its row out.
    void LoadFrom(const TFieldDefs& columns, const QList<QVariantList>& rows, bool skipBadRows = false);
    // Adds rows to the open table as they are, without change log, handlers or moving the cursor
    // (an empty table comes to stand on its first row). By position, or by column names matched to
    // fields (names the table lacks are skipped, fields not named stay null). Answers the rows added;
    // without skipBadRows a bad value raises and nothing is added.
    int AppendRows(const QList<QVariantList>& rows, bool skipBadRows = false);
    int AppendRows(const QStringList& columns, const QList<QVariantList>& rows, bool skipBadRows = false);
    // Takes another table's fields (with their captions, visibility and read-only flags) and, unless
    // structureOnly, the rows it shows; then opens.
    void CopyFrom(const TMemTable& other, bool structureOnly);
    // Removes every row and forgets the change log.
    void EmptyTable();

    // --- Navigation over the visible rows ---
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0 && state_ != dsInsert; }
    // 1-based; 0 without a current row. Setting a number outside 1..RecordCount does nothing.
    int RecNo() const { return cur_ + 1; }
    void SetRecNo(int recNo);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Answers the rows actually moved; stopping at an end sets Bof or Eof.
    int MoveBy(int distance);
    // The first visible row whose fields (names separated by ";") equal the values (one value, or a
    // list with one per name); numbers compare exactly, a null finds nulls. Moves there and answers
    // true, or stays and answers false.
    bool Locate(const QString& fieldNames, const QVariant& values, TLocateOptions options = {});

    // --- Editing ---
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Append, set the fields in order (fewer values leave the rest null), Post.
    void AppendRecord(const QVariantList& values);
    // A field was written since Edit, Append or Insert.
    bool Modified() const { return modified_; }

    // --- Filter (see filterexpr.h); a bad text raises and leaves the filter as it was ---
    QString Filter() const { return filterText_; }
    void SetFilter(const QString& text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);

    // --- Views: nested; the model catches up once when the last one is enabled ---
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- Change log, for writers that send changed rows back by key ---
    TUpdateStatus UpdateStatus() const;
    // Inserted and modified rows (all of them, filtered or not) and deleted rows, in that order.
    QList<TMemRow> Changes() const;
    bool HasChanges() const;
    // The current values become the unchanged state.
    void MergeChangeLog();
    void CommitUpdates() { MergeChangeLog(); }

    // --- Row access for views, by 0-based visible row, without moving the cursor ---
    // Rows shown: the visible rows, with the row being inserted.
    int RowCount() const { return int(visible_.size()); }
    // 0-based current row, -1 without one.
    int CurrentRow() const { return cur_; }
    // The value in a visible row; the edit buffer for the row being edited; null out of range.
    QVariant RowValue(int row, int field) const;

    // --- Handlers ---
    TEvent BeforePost;
    TEvent AfterPost;
    TEvent BeforeScroll;
    TEvent AfterScroll;
    TEvent BeforeDelete;
    TEvent AfterDelete;

signals:
    // Visible rows first..last are about to come or go, and have come or gone.
    void RowsAboutToBeInserted(int first, int last);
    void RowsInserted();
    void RowsAboutToBeRemoved(int first, int last);
    void RowsRemoved();
    // The values shown in a visible row changed.
    void RowChanged(int row);
    // Everything shown (rows, fields, captions) is about to change, and has changed.
    void AboutToReset();
    void ResetDone();
    void CurrentRowChanged(int row);

private:
    // What the fields read and write.
    QVariant CurrentValue(int field) const override;
    QVariant CurrentOldValue(int field) const override;
    void CheckEditing() const override;
    void WriteCurrent(int field, const QVariant& value) override;
    void ChangeLayout(const std::function<void()>& change) override;

    void CheckActive() const;
    void CheckInactive() const;
    void CheckBrowseMode();
    void FireBeforeScroll();
    void FireAfterScroll();
    void OpenWith(QVector<TMemRow> rows);
    QVector<int> ColumnFields(const QStringList& columns) const;
    QVector<TMemRow> ConvertRows(const QList<QVariantList>& rows, const QVector<int>& columnFields,
                                 bool skipBadRows) const;
    TMemRow ConvertRow(const QVariantList& values, const QVector<int>& columnFields) const;
    int AddRows(const QVector<TMemRow>& rows);
    void StartInsert(int position, int physical);
    void RemoveCurrentRow(bool dropStorage);
    int FindVisible(const std::function<bool(const QVariantList&)>& match) const;
    void MoveTo(int position);
    TFilterExpr CompileFilter(const QString& text) const;
    void ApplyFilter(const TFilterExpr& expr, bool filtered, const QString& text);
    bool Shows(const TMemRow& row) const { return filter_.Matches(row.values); }
    bool IsPendingInsert(int physical) const;
    void MoveCursor(int position);

    // Notifications, held back while controls are disabled.
    bool Notifying() const { return disableCount_ == 0; }
    void NotifyReset(const std::function<void()>& change);
    void NotifyInsert(int first, int last, const std::function<void()>& change);
    void NotifyRemove(int first, int last, const std::function<void()>& change);
    void NotifyRowChanged(int row);

    std::vector<std::unique_ptr<TMemField>> fields_;
    QHash<QString, int> fieldIndex_; // upper-case name -> index
    QVector<TMemRow> rows_;
    QVector<int> visible_; // indexes into rows_, in order
    QList<TMemRow> deleted_;
    TDataSetState state_ = dsInactive;
    int cur_ = -1; // position in visible_
    bool bof_ = true;
    bool eof_ = true;
    QVariantList buffer_; // edit buffer in dsEdit and dsInsert
    bool modified_ = false;
    QString filterText_;
    bool filtered_ = false;
    TFilterExpr filter_;
    int disableCount_ = 0;
    bool rowsDirty_ = false;
    bool currentDirty_ = false;
};
