/*
 * Implements an in-memory dataset with a cursor, an edit buffer, a filter and a change log, and
 * reports changes to attached views through Qt signals. Rows live in rows_ in storage order, and
 * visible_ lists, in ascending order, the storage indexes the filter shows. cur_ is a position in
 * visible_, so navigation and signals speak in visible positions while edits land in
 * rows_[visible_[cur_]]. Edit and Insert fill buffer_, field writes go to it, and Post copies it
 * into the row and records the status that Changes reports. Row and layout changes run through the
 * Notify functions, which signal at once or, under DisableControls, mark views dirty until
 * EnableControls.
 */
#include "package/data/memtable.h"

#include "package/core/qnerror.h"
#include "package/data/comparevalue.h"
#include "package/data/fieldvalue.h"

#include <QSet>
#include <algorithm>

namespace {

QString Key(const QString& name) {
    // Field names match trimmed and without regard to case: " Name" and "NAME" are the same field.
    return name.trimmed().toUpper();
}

// Calls a handler through a copy, so that a handler may replace or clear itself.
void Fire(const TMemTable::TEvent& handler, TMemTable& table) {
    // Invoking a copy keeps the callable alive even if the handler clears or replaces the member
    // during the call.
    if (const TMemTable::TEvent h = handler)
        h(table);
}

// Views catch up once when a whole load is done.
class TControlsGuard {
public:
    // Disabling in the constructor and enabling in the destructor keep the pair balanced even when
    // the guarded work throws.
    explicit TControlsGuard(TMemTable& table) : table_(table) { table_.DisableControls(); }
    ~TControlsGuard() { table_.EnableControls(); }

private:
    TMemTable& table_;
};

// A Locate key against a field's value: a null finds nulls; texts compare as texts (with the
// options), everything else through TCompareValue, so 12.5 finds the amount 12.50.
bool KeyMatches(const TMemField& field, const QVariant& value, const QVariant& key, TLocateOptions options) {
    // A key counts as null when it is invalid or a typed null QVariant.
    const bool keyIsNull = !key.isValid() || key.isNull();
    if (keyIsNull || !value.isValid())
        return keyIsNull && !value.isValid();
    if (!IsTextType(field.DataType()))
        return TCompareValue::Compare(TCompareValue::Of(value), TCompareValue::Of(key)) == 0;
    const Qt::CaseSensitivity cs =
        options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString text = value.toString();
    const QString wanted = qn::ValueText(key);
    // With loPartialKey the key is a prefix: "ab" finds "abc".
    return options.testFlag(loPartialKey) ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
}

} // namespace

TMemTable::TMemTable(QObject* parent) : QObject(parent) {}

TMemTable::~TMemTable() = default;

// ---------------------------------------------------------------- structure

TMemField& TMemTable::AddField(const QString& name, TFieldType type, int size) {
    // The structure changes only while the table is closed.
    CheckInactive();
    const QString key = Key(name);
    if (key.isEmpty())
        throw EQnError(QStringLiteral("字段名称不能为空."));
    if (fieldIndex_.contains(key))
        throw EQnError(QStringLiteral("字段名称 %1 重复.").arg(name.trimmed()));
    // The new field's index is the count before it is added, matching its place in fields_.
    const int index = FieldCount();
    NotifyReset([&] {
        // The table is handed in twice, as the owning table and as the row access the field reads
        // and writes through.
        fields_.push_back(std::make_unique<TMemField>(*this, static_cast<TFieldRowAccess&>(*this), index,
                                                      TFieldDef{name.trimmed(), type, size}));
        fieldIndex_.insert(key, index);
    });
    // Fields are held by unique_ptr, so the returned reference stays valid when later additions
    // grow fields_.
    return *fields_.back();
}

void TMemTable::SetFieldDefs(const TFieldDefs& defs) {
    CheckInactive();
    // Duplicates are checked before anything is cleared, so such a list leaves the old fields in
    // place.
    QSet<QString> names;
    for (const TFieldDef& def : defs) {
        if (names.contains(Key(def.Name)))
            throw EQnError(QStringLiteral("字段名称 %1 重复.").arg(def.Name.trimmed()));
        names.insert(Key(def.Name));
    }
    // Clearing and each AddField would each reset views; under the guard they catch up once at the
    // end.
    TControlsGuard guard(*this);
    ClearFields();
    for (const TFieldDef& def : defs)
        AddField(def.Name, def.DataType, def.Size);
}

TFieldDefs TMemTable::FieldDefs() const {
    TFieldDefs defs;
    for (const auto& field : fields_)
        defs.append(field->Def());
    return defs;
}

void TMemTable::ClearFields() {
    CheckInactive();
    if (fields_.empty())
        return;
    NotifyReset([&] {
        fields_.clear();
        fieldIndex_.clear();
    });
}

TMemField& TMemTable::Field(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EQnError(QStringLiteral("字段序号 %1 超出范围.").arg(index));
    return *fields_[index];
}

int TMemTable::FieldIndex(const QString& name) const {
    return fieldIndex_.value(Key(name), -1);
}

TMemField* TMemTable::FindField(const QString& name) const {
    const int index = FieldIndex(name);
    return index < 0 ? nullptr : fields_[index].get();
}

TMemField& TMemTable::FieldByName(const QString& name) const {
    if (TMemField* field = FindField(name))
        return *field;
    throw EQnError(QStringLiteral("字段名称 %1 不存在.").arg(name));
}

void TMemTable::SetAllWritable(bool writable) {
    for (const auto& field : fields_)
        field->SetReadOnly(!writable);
}

void TMemTable::ChangeLayout(const std::function<void()>& change) {
    NotifyReset(change);
}

// ---------------------------------------------------------------- opening and loading

void TMemTable::Open() {
    if (!Active())
        OpenWith({});
}

void TMemTable::OpenWith(QVector<TMemRow> rows) {
    // The filter is compiled before anything changes, so a bad filter text raises with the table
    // still closed.
    const TFilterExpr expr = filtered_ ? CompileFilter(filterText_) : TFilterExpr();
    NotifyReset([&] {
        filter_ = expr;
        rows_ = std::move(rows);
        visible_.clear();
        for (int i = 0; i < rows_.size(); ++i) {
            if (Shows(rows_[i]))
                visible_.append(i);
        }
        state_ = dsBrowse;
        // The first row becomes current, or none for an empty view; NotifyReset reports the
        // current row after the reset.
        cur_ = visible_.isEmpty() ? -1 : 0;
        bof_ = true;
        eof_ = visible_.isEmpty();
    });
    // Only AfterScroll fires, as there was no row to leave.
    Fire(AfterScroll, *this);
}

void TMemTable::Close() {
    if (!Active())
        return;
    NotifyReset([&] {
        rows_.clear();
        visible_.clear();
        deleted_.clear();
        buffer_.clear();
        modified_ = false;
        filter_ = {};
        state_ = dsInactive;
        cur_ = -1;
        // Fields and the filter text and flag survive Close; only rows, the change log and the
        // cursor go.
        bof_ = eof_ = true;
    });
}

void TMemTable::LoadFrom(const TFieldDefs& columns, const QList<QVariantList>& rows, bool skipBadRows) {
    TControlsGuard guard(*this);
    // Close must come before SetFieldDefs, which needs the table inactive; under the guard views
    // see one reset for the whole load.
    Close();
    SetFieldDefs(columns);
    // Incoming values map to fields by position; a row with more values than fields raises, or is
    // dropped when skipBadRows.
    OpenWith(ConvertRows(rows, ColumnFields({}), skipBadRows));
}

int TMemTable::AppendRows(const QList<QVariantList>& rows, bool skipBadRows) {
    CheckActive();
    return AddRows(ConvertRows(rows, ColumnFields({}), skipBadRows));
}

int TMemTable::AppendRows(const QStringList& columns, const QList<QVariantList>& rows, bool skipBadRows) {
    CheckActive();
    return AddRows(ConvertRows(rows, ColumnFields(columns), skipBadRows));
}

// Field index for each incoming column: by position without names, by name (-1 unknown) with them.
QVector<int> TMemTable::ColumnFields(const QStringList& columns) const {
    QVector<int> map;
    // Without names, column i feeds field i. With names, each column goes to its named field:
    // columns {"B","X"} over fields A, B give {1, -1}, so the X value is dropped.
    if (columns.isEmpty()) {
        for (int i = 0; i < FieldCount(); ++i)
            map.append(i);
    }
    for (const QString& column : columns)
        map.append(FieldIndex(column));
    return map;
}

QVector<TMemRow> TMemTable::ConvertRows(const QList<QVariantList>& rows, const QVector<int>& columnFields,
                                        bool skipBadRows) const {
    QVector<TMemRow> converted;
    converted.reserve(rows.size());
    for (const QVariantList& values : rows) {
        try {
            converted.append(ConvertRow(values, columnFields));
        } catch (const EQnError&) {
            // Only EQnError drops a row; any other exception ends the whole load.
            if (!skipBadRows)
                throw;
        }
    }
    return converted;
}

TMemRow TMemTable::ConvertRow(const QVariantList& values, const QVector<int>& columnFields) const {
    if (values.size() > columnFields.size())
        throw EQnError(
            QStringLiteral("数据行有 %1 个值, 多于 %2 个字段.").arg(values.size()).arg(columnFields.size()));
    TMemRow row;
    // Every row gets one slot per field, and fields without an incoming value stay null.
    row.values.resize(FieldCount());
    for (int i = 0; i < values.size(); ++i) {
        if (const int f = columnFields[i]; f >= 0)
            row.values[f] = qn::ToFieldValue(fields_[f]->DataType(), values[i], fields_[f]->FieldName());
    }
    return row;
}

int TMemTable::AddRows(const QVector<TMemRow>& rows) {
    // A pending edit or insert is finished first, so new rows never land beside an unposted row.
    CheckBrowseMode();
    QVector<int> shown;
    for (int i = 0; i < rows.size(); ++i) {
        if (Shows(rows[i]))
            shown.append(int(rows_.size()) + i);
    }
    // Rows the filter hides are stored without any signal.
    if (shown.isEmpty()) {
        rows_ += rows;
    } else {
        // Shown rows join at the end of the view, starting at the old visible count.
        const int first = RowCount();
        NotifyInsert(first, first + int(shown.size()) - 1, [&] {
            rows_ += rows;
            visible_ += shown;
        });
    }
    // A table that had no current row gets the first visible one, without scroll handlers.
    if (cur_ < 0 && !visible_.isEmpty()) {
        MoveCursor(0);
        bof_ = true;
        eof_ = false;
    }
    return int(rows.size());
}

void TMemTable::CopyFrom(const TMemTable& other, bool structureOnly) {
    if (&other == this)
        return;
    QVector<TMemRow> rows;
    for (int r = 0; !structureOnly && r < other.RowCount(); ++r) {
        // Only rows the other table shows are copied, and its pending insert is left out; all
        // arrive as unmodified rows with no change log.
        if (!other.IsPendingInsert(other.visible_[r]))
            rows.append(TMemRow{other.rows_[other.visible_[r]].values, usUnmodified, {}});
    }
    TControlsGuard guard(*this);
    Close();
    SetFieldDefs(other.FieldDefs());
    for (int i = 0; i < FieldCount(); ++i) {
        fields_[i]->SetReadOnly(other.fields_[i]->ReadOnly());
        fields_[i]->SetVisible(other.fields_[i]->Visible());
        // A label is copied only when it differs from the name, so an unset label stays unset.
        if (other.fields_[i]->DisplayLabel() != other.fields_[i]->FieldName())
            fields_[i]->SetDisplayLabel(other.fields_[i]->DisplayLabel());
    }
    // The copied rows pass through this table's own filter.
    OpenWith(std::move(rows));
}

void TMemTable::EmptyTable() {
    CheckActive();
    // Fields and the filter stay; rows, the change log and any pending edit go.
    NotifyReset([&] {
        rows_.clear();
        visible_.clear();
        deleted_.clear();
        buffer_.clear();
        modified_ = false;
        state_ = dsBrowse;
        cur_ = -1;
        bof_ = eof_ = true;
    });
}

// ---------------------------------------------------------------- navigation

int TMemTable::RecordCount() const {
    // A pending insert is in view but not yet counted.
    return RowCount() - (state_ == dsInsert ? 1 : 0);
}

void TMemTable::SetRecNo(int recNo) {
    CheckActive();
    CheckBrowseMode();
    // A number out of range or the current one changes nothing and fires no handlers.
    if (recNo < 1 || recNo > RecordCount() || recNo == RecNo())
        return;
    MoveTo(recNo - 1);
}

// Scrolls to another visible row.
void TMemTable::MoveTo(int position) {
    Fire(BeforeScroll, *this);
    MoveCursor(position);
    // Callers pass a position inside the view.
    bof_ = eof_ = false;
    Fire(AfterScroll, *this);
}

void TMemTable::First() {
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    MoveCursor(visible_.isEmpty() ? -1 : 0);
    bof_ = true;
    eof_ = visible_.isEmpty();
    Fire(AfterScroll, *this);
}

void TMemTable::Last() {
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    // With an empty view the position is -1, and Bof and Eof are both set.
    MoveCursor(RowCount() - 1);
    bof_ = visible_.isEmpty();
    eof_ = true;
    Fire(AfterScroll, *this);
}

int TMemTable::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    int moved = 0;
    // At Eof a forward move, or at Bof a backward one, moves nothing, returns 0 and still fires
    // both handlers.
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = eof_ = false;
        const int last = RowCount() - 1;
        // Clamped to the view: with 5 rows, cur_ 2 and distance 10 the target 12 becomes 4, Eof is
        // set and 2 is returned.
        int target = cur_ + distance;
        if (target > last) {
            target = last;
            eof_ = true;
        }
        if (target < 0) {
            // An empty view keeps the cursor at -1.
            target = last < 0 ? -1 : 0;
            bof_ = true;
        }
        moved = target - cur_;
        MoveCursor(target);
    }
    Fire(AfterScroll, *this);
    return moved;
}

bool TMemTable::Locate(const QString& fieldNames, const QVariant& values, TLocateOptions options) {
    CheckActive();
    CheckBrowseMode();
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    // One field with a scalar value wraps it; otherwise values must be a list with one key per
    // name, as "A;B" with {1, "x"}.
    const QVariantList keys = names.size() == 1 && values.typeId() != QMetaType::QVariantList
                                  ? QVariantList{values}
                                  : values.toList();
    if (names.isEmpty() || keys.size() != names.size())
        throw EQnError(QStringLiteral("定位字段 %1 与定位值的个数不一致.").arg(fieldNames));
    QVector<const TMemField*> fields;
    for (const QString& name : names)
        fields.append(&FieldByName(name));
    const int found = FindVisible([&](const QVariantList& row) {
        for (int i = 0; i < fields.size(); ++i) {
            // Rows hold one value per field, so the field's index picks its value; stored values
            // are searched, as any pending edit has been finished above.
            if (!KeyMatches(*fields[i], row[fields[i]->Index()], keys[i], options))
                return false;
        }
        return true;
    });
    if (found < 0)
        return false;
    // A row already current is found without scroll handlers.
    if (found != cur_)
        MoveTo(found);
    return true;
}

int TMemTable::FindVisible(const std::function<bool(const QVariantList&)>& match) const {
    for (int r = 0; r < RowCount(); ++r) {
        if (match(rows_[visible_[r]].values))
            return r;
    }
    return -1;
}

void TMemTable::MoveCursor(int position) {
    // Setting the same position sends no signal.
    if (position == cur_)
        return;
    cur_ = position;
    // While views are disabled the move is only remembered, and EnableControls reports it.
    if (Notifying())
        emit CurrentRowChanged(cur_);
    else
        currentDirty_ = true;
}

// ---------------------------------------------------------------- editing

void TMemTable::CheckActive() const {
    if (!Active())
        throw EQnError(QStringLiteral("不能对已关闭的数据集执行此操作."));
}

void TMemTable::CheckInactive() const {
    if (Active())
        throw EQnError(QStringLiteral("不能对已打开的数据集执行此操作."));
}

void TMemTable::CheckEditing() const {
    if (state_ != dsEdit && state_ != dsInsert)
        throw EQnError(QStringLiteral("数据集不在编辑或插入状态."));
}

void TMemTable::CheckBrowseMode() {
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    // Leaving an edit posts it when a field was written and cancels it otherwise; a cancelled
    // insert removes its empty row.
    if (modified_)
        Post();
    else
        Cancel();
}

bool TMemTable::IsPendingInsert(int physical) const {
    // The pending insert is the row under the cursor while the table inserts.
    return state_ == dsInsert && cur_ >= 0 && visible_[cur_] == physical;
}

void TMemTable::Append() {
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    // Append places the new row at the end of both the view and storage.
    StartInsert(RowCount(), int(rows_.size()));
    bof_ = false;
    eof_ = true;
    Fire(AfterScroll, *this);
}

void TMemTable::Insert() {
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    // Insert places the new row before the current one, in the view and in storage; an empty view
    // inserts at position 0.
    const int position = std::max(cur_, 0);
    StartInsert(position, position < RowCount() ? visible_[position] : int(rows_.size()));
    bof_ = eof_ = false;
    Fire(AfterScroll, *this);
}

// A new, empty row stands at the visible position while it is being inserted.
void TMemTable::StartInsert(int position, int physical) {
    NotifyInsert(position, position, [&] {
        // Later storage indexes shift up before the new one joins: visible {0,2,5} with an insert
        // at position 1 before storage row 2 becomes {0,3,6}, then {0,2,3,6}.
        rows_.insert(physical, TMemRow{QVariantList(FieldCount()), usInserted, {}});
        for (int& v : visible_) {
            if (v >= physical)
                ++v;
        }
        visible_.insert(position, physical);
        buffer_ = QVariantList(FieldCount());
        modified_ = false;
        state_ = dsInsert;
        cur_ = position;
    });
    // NotifyInsert sends no current-row signal, so it is sent here or remembered.
    if (Notifying())
        emit CurrentRowChanged(cur_);
    else
        currentDirty_ = true;
}

void TMemTable::Edit() {
    CheckActive();
    if (Editing())
        return;
    // Editing an empty table starts an insert instead.
    if (RecordCount() == 0) {
        Insert();
        return;
    }
    // Edit copies the current row into the buffer without handlers or signals; views show the
    // buffer through RowValue.
    buffer_ = rows_[visible_[cur_]].values;
    modified_ = false;
    state_ = dsEdit;
}

void TMemTable::Post() {
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    Fire(BeforePost, *this);
    // A BeforePost handler may itself post or cancel, so the state is checked again.
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    TMemRow& row = rows_[visible_[cur_]];
    if (state_ == dsInsert) {
        // An inserted row keeps usInserted and needs no original.
        row.values = buffer_;
    } else if (buffer_ != row.values) {
        if (row.status == usUnmodified) {
            row.original = row.values;
            row.status = usModified;
        }
        row.values = buffer_;
    }
    state_ = dsBrowse;
    buffer_.clear();
    modified_ = false;
    bof_ = eof_ = false;
    // A posted row the filter no longer shows leaves the view but stays in storage and in the
    // change log.
    if (Shows(row))
        NotifyRowChanged(cur_);
    else
        RemoveCurrentRow(false); // the filter no longer shows it
    Fire(AfterPost, *this);
}

void TMemTable::Cancel() {
    if (state_ == dsEdit) {
        state_ = dsBrowse;
        buffer_.clear();
        modified_ = false;
        // The row never changed, but views showing buffer values must repaint it.
        NotifyRowChanged(cur_);
        return;
    }
    if (state_ != dsInsert)
        return;
    Fire(BeforeScroll, *this);
    state_ = dsBrowse;
    buffer_.clear();
    modified_ = false;
    // A cancelled insert drops its row from storage and leaves no change.
    RemoveCurrentRow(true);
    Fire(AfterScroll, *this);
}

void TMemTable::Delete() {
    CheckActive();
    // Deleting during an insert only cancels it, without delete handlers.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (RecordCount() == 0)
        throw EQnError(QStringLiteral("不能对空数据集执行此操作."));
    Fire(BeforeDelete, *this);
    Fire(BeforeScroll, *this);
    state_ = dsBrowse;
    buffer_.clear();
    modified_ = false;
    const TMemRow& row = rows_[visible_[cur_]];
    if (row.status != usInserted)
        deleted_.append(TMemRow{row.values, usDeleted, row.status == usModified ? row.original : row.values});
    RemoveCurrentRow(true);
    Fire(AfterDelete, *this);
    Fire(AfterScroll, *this);
}

// Takes the current row out of view (and out of the table when dropStorage). The next row takes
// its place; after the last row the cursor steps back and Eof is set, so a loop that deletes or
// hides rows until Eof ends.
void TMemTable::RemoveCurrentRow(bool dropStorage) {
    const int position = cur_;
    const int physical = visible_[position];
    NotifyRemove(position, position, [&] {
        visible_.remove(position);
        if (dropStorage) {
            rows_.remove(physical);
            for (int& v : visible_) {
                if (v > physical)
                    --v;
            }
        }
    });
    // Measured after removal: the row was last when its position now lies past the view.
    const bool wasLast = position >= RowCount();
    cur_ = -1; // forces the notification: the row at the position is another one
    // With 3 rows, removing position 2 leaves 2, so the cursor steps back to 1 with Eof set;
    // removing the only row leaves -1 with Bof and Eof set.
    MoveCursor(wasLast ? RowCount() - 1 : position);
    bof_ = visible_.isEmpty();
    eof_ = wasLast;
}

void TMemTable::AppendRecord(const QVariantList& values) {
    // Checked before Append, so too many values leave the table untouched.
    if (values.size() > FieldCount())
        throw EQnError(
            QStringLiteral("数据行有 %1 个值, 多于 %2 个字段.").arg(values.size()).arg(FieldCount()));
    Append();
    try {
        for (int i = 0; i < values.size(); ++i) {
            // Values go to fields by position; invalid ones are skipped and leave the field null.
            if (values[i].isValid())
                fields_[i]->SetValue(values[i]);
        }
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

QVariant TMemTable::RowValue(int row, int field) const {
    if (row < 0 || row >= RowCount() || field < 0 || field >= FieldCount())
        return {};
    // The row being edited shows the buffer, so views see unposted values.
    if (row == cur_ && Editing())
        return buffer_[field];
    return rows_[visible_[row]].values[field];
}

QVariant TMemTable::CurrentValue(int field) const {
    return RowValue(cur_, field);
}

QVariant TMemTable::CurrentOldValue(int field) const {
    // An inserted row has no old value; a modified row answers from original, an unmodified one
    // from its values.
    if (cur_ < 0 || state_ == dsInsert || field < 0 || field >= FieldCount())
        return {};
    const TMemRow& row = rows_[visible_[cur_]];
    if (row.status == usInserted)
        return {};
    return row.status == usModified ? row.original[field] : row.values[field];
}

void TMemTable::WriteCurrent(int field, const QVariant& value) {
    // Relies on the caller having passed CheckEditing, so buffer_ holds one slot per field.
    buffer_[field] = value;
    modified_ = true;
    NotifyRowChanged(cur_);
}

// ---------------------------------------------------------------- filter

TFilterExpr TMemTable::CompileFilter(const QString& text) const {
    // The resolver turns a field name into its index, type and stored name, with nothing for an
    // unknown name.
    return TFilterExpr::Compile(text, [this](const QString& name) -> std::optional<TFilterExpr::TField> {
        const int index = FieldIndex(name);
        if (index < 0)
            return std::nullopt;
        return TFilterExpr::TField{index, fields_[index]->DataType(), fields_[index]->FieldName()};
    });
}

void TMemTable::SetFilter(const QString& text) {
    if (text == filterText_)
        return;
    // Only an open, filtered table recompiles now; otherwise the text waits and is compiled by
    // OpenWith or SetFiltered, where a bad text raises.
    if (Active() && filtered_)
        ApplyFilter(CompileFilter(text), true, text);
    else
        filterText_ = text;
}

void TMemTable::SetFiltered(bool filtered) {
    if (filtered == filtered_)
        return;
    if (Active())
        ApplyFilter(filtered ? CompileFilter(filterText_) : TFilterExpr(), filtered, filterText_);
    else
        filtered_ = filtered;
}

// The current row stays current when the new filter shows it; otherwise the first row becomes
// current, with the scroll handlers.
void TMemTable::ApplyFilter(const TFilterExpr& expr, bool filtered, const QString& text) {
    // A pending edit is finished before the view is rebuilt.
    CheckBrowseMode();
    QVector<int> shown;
    for (int i = 0; i < rows_.size(); ++i) {
        if (expr.Matches(rows_[i].values))
            shown.append(i);
    }
    const int physical = cur_ >= 0 ? visible_[cur_] : -1;
    // shown is in ascending storage order, so a binary search finds the current row: storage row 7
    // in {2,7,9} stays current at position 1.
    const auto kept = std::lower_bound(shown.cbegin(), shown.cend(), physical);
    const bool stays = physical >= 0 && kept != shown.cend() && *kept == physical;
    const int position = stays ? int(kept - shown.cbegin()) : (shown.isEmpty() ? -1 : 0);
    // The scroll handlers fire only when the current row changes: it was hidden, or there was none
    // and now one shows.
    const bool moves = !stays && (physical >= 0 || position >= 0);
    if (moves)
        Fire(BeforeScroll, *this);
    // Reached only after the caller compiled the text, so a bad text leaves the old filter and
    // flag in place.
    filterText_ = text;
    filtered_ = filtered;
    NotifyReset([&] {
        filter_ = expr;
        visible_ = shown;
        cur_ = position;
    });
    if (!moves)
        return;
    // A current row kept by the filter leaves Bof and Eof as they were.
    bof_ = true;
    eof_ = shown.isEmpty();
    Fire(AfterScroll, *this);
}

// ---------------------------------------------------------------- views

void TMemTable::DisableControls() {
    ++disableCount_;
}

void TMemTable::EnableControls() {
    // An unmatched call is ignored, and only the outermost call reports what happened meanwhile.
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    if (rowsDirty_) {
        // Any row change while disabled becomes one full reset, as its details were not kept.
        emit AboutToReset();
        emit ResetDone();
    }
    if (rowsDirty_ || currentDirty_)
        emit CurrentRowChanged(cur_);
    rowsDirty_ = currentDirty_ = false;
}

void TMemTable::NotifyReset(const std::function<void()>& change) {
    if (!Notifying()) {
        change();
        rowsDirty_ = true;
        return;
    }
    emit AboutToReset();
    change();
    emit ResetDone();
    // After a reset views always learn the current row again.
    emit CurrentRowChanged(cur_);
}

void TMemTable::NotifyInsert(int first, int last, const std::function<void()>& change) {
    if (!Notifying()) {
        change();
        rowsDirty_ = true;
        return;
    }
    emit RowsAboutToBeInserted(first, last);
    change();
    emit RowsInserted();
}

void TMemTable::NotifyRemove(int first, int last, const std::function<void()>& change) {
    if (!Notifying()) {
        change();
        rowsDirty_ = true;
        return;
    }
    emit RowsAboutToBeRemoved(first, last);
    change();
    emit RowsRemoved();
}

void TMemTable::NotifyRowChanged(int row) {
    if (!Notifying())
        rowsDirty_ = true;
    else if (row >= 0)
        emit RowChanged(row);
}

// ---------------------------------------------------------------- change log

TUpdateStatus TMemTable::UpdateStatus() const {
    if (cur_ < 0)
        return usUnmodified;
    // A pending insert reports usInserted even before it is posted.
    return state_ == dsInsert ? usInserted : rows_[visible_[cur_]].status;
}

QList<TMemRow> TMemTable::Changes() const {
    QList<TMemRow> changes;
    for (int i = 0; i < rows_.size(); ++i) {
        // Stored changes in storage order, hidden rows included, then deletions in the order they
        // happened; the pending insert is left out.
        if (rows_[i].status != usUnmodified && !IsPendingInsert(i))
            changes.append(rows_[i]);
    }
    return changes + deleted_;
}

bool TMemTable::HasChanges() const {
    return !Changes().isEmpty();
}

void TMemTable::MergeChangeLog() {
    for (int i = 0; i < rows_.size(); ++i) {
        // The pending insert keeps usInserted, so it still counts as new once posted.
        if (IsPendingInsert(i))
            continue;
        rows_[i].status = usUnmodified;
        rows_[i].original.clear();
    }
    deleted_.clear();
}
