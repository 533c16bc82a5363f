/*
 * Exposes a TMemTable to the host as a dataset interface. Nearly every method wraps its work in
 * Run, so any exception returns QN_FAIL and leaves its message in lastError_; this includes the
 * exception Table() raises once table_ is null. Fields are handed out as new TQNFieldAdapter
 * objects that hold the table and the field's name. The scroll-event methods let the host detach
 * BeforeScroll and AfterScroll, move freely, and later fire or restore the saved handlers.
 */
#include "package/data/datasetadapter.h"

#include "package/data/boundarycall.h"
#include "package/data/fieldadapter.h"

TQNDataSetAdapter::TQNDataSetAdapter(TMemTable& table) : table_(&table) {}

TMemTable& TQNDataSetAdapter::Table() const {
    if (!table_)
        throw EQnError(QStringLiteral("数据集已释放."));
    return *table_;
}

// A null field gives an empty reference, so lookups that find nothing still return QN_OK; a found
// field is wrapped by its name, not by pointer.
QnRef<IQNField> TQNDataSetAdapter::FieldRef(const TMemField* field) const {
    if (!field)
        return {};
    return QnRef<IQNField>(new TQNFieldAdapter(Table(), field->FieldName()));
}

// lastError_ is written only on failure, so after a success it still holds the previous error's
// message.
template <class Action> qn::HResult TQNDataSetAdapter::Run(Action&& action) noexcept {
    return BoundaryCall(lastError_, std::forward<Action>(action));
}

qn::HResult TQNDataSetAdapter::GetActive(bool& active) noexcept {
    return Run([&] { active = Table().Active(); });
}

qn::HResult TQNDataSetAdapter::GetFilter(QString& filter) noexcept {
    return Run([&] { filter = Table().Filter(); });
}

qn::HResult TQNDataSetAdapter::SetFilter(const QString& filter) noexcept {
    return Run([&] { Table().SetFilter(filter); });
}

qn::HResult TQNDataSetAdapter::GetFiltered(bool& filtered) noexcept {
    return Run([&] { filtered = Table().Filtered(); });
}

qn::HResult TQNDataSetAdapter::SetFiltered(bool filtered) noexcept {
    return Run([&] { Table().SetFiltered(filtered); });
}

// The SQL text is only kept on the adapter; the table never sees it, and nothing here can throw.
qn::HResult TQNDataSetAdapter::GetSQL(QString& sql) noexcept {
    sql = sql_;
    return qn::QN_OK;
}

qn::HResult TQNDataSetAdapter::SetSQL(const QString& sql) noexcept {
    sql_ = sql;
    return qn::QN_OK;
}

qn::HResult TQNDataSetAdapter::GetRecNo(int& recNo) noexcept {
    return Run([&] { recNo = Table().RecNo(); });
}

qn::HResult TQNDataSetAdapter::SetRecNo(int recNo) noexcept {
    return Run([&] { Table().SetRecNo(recNo); });
}

qn::HResult TQNDataSetAdapter::GetField(int index, QnRef<IQNField>& field) noexcept {
    // Field(index) returns a reference; whatever the table throws for a bad index becomes QN_FAIL.
    return Run([&] { field = FieldRef(&Table().Field(index)); });
}

qn::HResult TQNDataSetAdapter::GetFieldValue(const QString& name, QVariant& value) noexcept {
    // The table's value is passed through BoundaryValue before it reaches the host.
    return Run([&] { value = TQNFieldAdapter::BoundaryValue(Table().FieldByName(name).Value()); });
}

qn::HResult TQNDataSetAdapter::SetFieldValue(const QString& name, const QVariant& value) noexcept {
    return Run([&] { Table().FieldByName(name).SetValue(value); });
}

qn::HResult TQNDataSetAdapter::GetRecordCount(int& count) noexcept {
    return Run([&] { count = Table().RecordCount(); });
}

qn::HResult TQNDataSetAdapter::Open() noexcept {
    return Run([&] { Table().Open(); });
}

qn::HResult TQNDataSetAdapter::ExecSQL(int& rowsAffected) noexcept {
    rowsAffected = -1;
    return qn::QN_OK;
}

qn::HResult TQNDataSetAdapter::Append() noexcept {
    return Run([&] { Table().Append(); });
}

qn::HResult TQNDataSetAdapter::Insert() noexcept {
    return Run([&] { Table().Insert(); });
}

qn::HResult TQNDataSetAdapter::Cancel() noexcept {
    return Run([&] { Table().Cancel(); });
}

qn::HResult TQNDataSetAdapter::Close() noexcept {
    return Run([&] { Table().Close(); });
}

qn::HResult TQNDataSetAdapter::Delete() noexcept {
    return Run([&] { Table().Delete(); });
}

qn::HResult TQNDataSetAdapter::Edit() noexcept {
    return Run([&] { Table().Edit(); });
}

qn::HResult TQNDataSetAdapter::Post() noexcept {
    return Run([&] { Table().Post(); });
}

qn::HResult TQNDataSetAdapter::DisableControls() noexcept {
    return Run([&] { Table().DisableControls(); });
}

qn::HResult TQNDataSetAdapter::EnableControls() noexcept {
    return Run([&] { Table().EnableControls(); });
}

qn::HResult TQNDataSetAdapter::MuteScrollEvents() noexcept {
    return Run([&] {
        // Table() is called first, so a released table fails even when the adapter is already
        // muted. The muted_ check keeps a second mute from overwriting the saved handlers with
        // null.
        TMemTable& table = Table();
        if (muted_)
            return;
        mutedBefore_ = std::exchange(table.BeforeScroll, nullptr);
        mutedAfter_ = std::exchange(table.AfterScroll, nullptr);
        muted_ = true;
    });
}

qn::HResult TQNDataSetAdapter::RestoreScrollEvents() noexcept {
    return Run([&] {
        TMemTable& table = Table();
        if (!muted_)
            return;
        // Restoring overwrites any handler assigned to the table while it was muted.
        table.BeforeScroll = std::exchange(mutedBefore_, nullptr);
        table.AfterScroll = std::exchange(mutedAfter_, nullptr);
        muted_ = false;
    });
}

qn::HResult TQNDataSetAdapter::FireScrollEvents() noexcept {
    return Run([&] {
        TMemTable& table = Table();
        // While muted, the saved handlers run, so the host can move through records silently and
        // then signal one scroll. BeforeScroll always runs before AfterScroll.
        const TMemTable::TEvent before = muted_ ? mutedBefore_ : table.BeforeScroll;
        const TMemTable::TEvent after = muted_ ? mutedAfter_ : table.AfterScroll;
        if (before)
            before(table);
        if (after)
            after(table);
    });
}

qn::HResult TQNDataSetAdapter::First() noexcept {
    return Run([&] { Table().First(); });
}

qn::HResult TQNDataSetAdapter::Prior() noexcept {
    return Run([&] { Table().Prior(); });
}

qn::HResult TQNDataSetAdapter::Next() noexcept {
    return Run([&] { Table().Next(); });
}

qn::HResult TQNDataSetAdapter::Last() noexcept {
    return Run([&] { Table().Last(); });
}

qn::HResult TQNDataSetAdapter::GetFieldCount(int& count) noexcept {
    return Run([&] { count = Table().FieldCount(); });
}

qn::HResult TQNDataSetAdapter::GetEof(bool& eof) noexcept {
    return Run([&] { eof = Table().Eof(); });
}

qn::HResult TQNDataSetAdapter::GetBof(bool& bof) noexcept {
    return Run([&] { bof = Table().Bof(); });
}

qn::HResult TQNDataSetAdapter::IsEmpty(bool& empty) noexcept {
    return Run([&] { empty = Table().IsEmpty(); });
}

qn::HResult TQNDataSetAdapter::FieldByName(const QString& name, QnRef<IQNField>& field) noexcept {
    // Uses FindField, the same lookup as FindField below; when it returns null, the reference is
    // empty and the call still succeeds.
    return Run([&] { field = FieldRef(Table().FindField(name)); });
}

qn::HResult TQNDataSetAdapter::FindField(const QString& name, QnRef<IQNField>& field) noexcept {
    return Run([&] { field = FieldRef(Table().FindField(name)); });
}
