/*
 * RowSetDataSet owns a shared RowSetCursor that holds the rows, the current row and the Bof and
 * Eof flags. Every field object it hands out holds that same cursor, so a field fetched once reads
 * whichever row is current at each call. All movement goes through MoveTo, and First and Last then
 * adjust a flag. Reads return data, while changes go through ReadOnly and fail. Open, Close,
 * Cancel, Post and the control and scroll calls succeed without doing anything.
 */
#include "host/services/dialogs/rowsetdataset.h"

namespace qnhost {

namespace {

// Maps each column type to the numeric code that GetDataType reports; Unknown gives 0.
int TypeCode(qndb::FieldType type) {
    switch (type) {
    case qndb::FieldType::Integer:
        return 3;
    case qndb::FieldType::Money:
        return 7;
    case qndb::FieldType::Float:
        return 6;
    case qndb::FieldType::DateTime:
        return 11;
    case qndb::FieldType::Blob:
        return 15;
    case qndb::FieldType::Boolean:
        return 5;
    case qndb::FieldType::Text:
        return 24;
    case qndb::FieldType::Unknown:
        break;
    }
    return 0;
}

// Money leaves the host as exact text, the way the package's own tables hand it over.
QVariant Outgoing(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<qn::Money>())
        return v.value<qn::Money>().ToText();
    return v;
}

// One column of the shared cursor. Each getter reads the cursor's current row at call time, so the
// object is not a snapshot of a value.
class RowSetField final : public QnObject<IQNField> {
public:
    RowSetField(std::shared_ptr<RowSetCursor> cursor, int column)
        : cursor_(std::move(cursor)), column_(column) {}

    qn::HResult GetFieldName(QString& name) noexcept override {
        name = cursor_->rows.columns[column_].name;
        return qn::QN_OK;
    }
    qn::HResult GetDataType(int& type) noexcept override {
        type = TypeCode(cursor_->rows.columns[column_].type);
        return qn::QN_OK;
    }
    qn::HResult GetSize(int& size) noexcept override {
        size = cursor_->rows.columns[column_].size;
        return qn::QN_OK;
    }
    qn::HResult GetFieldNo(int& fieldNo) noexcept override {
        // Field numbers count from 1, while column_ counts from 0.
        fieldNo = column_ + 1;
        return qn::QN_OK;
    }
    qn::HResult GetAsVariant(QVariant& value) noexcept override {
        value = Outgoing(Value());
        return qn::QN_OK;
    }
    qn::HResult GetAsWideString(QString& text) noexcept override {
        text = Outgoing(Value()).toString();
        return qn::QN_OK;
    }
    qn::HResult GetIsNull(bool& isNull) noexcept override {
        isNull = Value().isNull();
        return qn::QN_OK;
    }
    qn::HResult GetAsInteger(int& value) noexcept override {
        // The conversion goes through the text form, so money arrives as its exact text; text that
        // is not a whole number gives 0, as QString::toInt does.
        value = Outgoing(Value()).toString().toInt();
        return qn::QN_OK;
    }
    qn::HResult GetAsFloat(double& value) noexcept override {
        value = Outgoing(Value()).toString().toDouble();
        return qn::QN_OK;
    }
    qn::HResult GetAsBoolean(bool& value) noexcept override {
        // Booleans are read from the raw value, not from its outgoing text.
        value = Value().toBool();
        return qn::QN_OK;
    }
    // Every setter fails, because the data set is read-only.
    qn::HResult SetAsVariant(const QVariant&) noexcept override { return qn::QN_FAIL; }
    qn::HResult SetAsWideString(const QString&) noexcept override { return qn::QN_FAIL; }
    qn::HResult SetAsInteger(int) noexcept override { return qn::QN_FAIL; }
    qn::HResult SetAsFloat(double) noexcept override { return qn::QN_FAIL; }
    qn::HResult SetAsBoolean(bool) noexcept override { return qn::QN_FAIL; }

private:
    QVariant Value() const {
        const qndb::RowSet& rows = cursor_->rows;
        // A row past the end, which on an empty set is row 0, reads as a null QVariant, so
        // GetIsNull reports true there.
        return cursor_->row < rows.RowCount() ? rows.rows[cursor_->row][column_] : QVariant();
    }

    std::shared_ptr<RowSetCursor> cursor_;
    int column_;
};

} // namespace

RowSetDataSet::RowSetDataSet(qndb::RowSet rows) : cursor_(std::make_shared<RowSetCursor>()) {
    cursor_->rows = std::move(rows);
    First();
}

// Bof and Eof turn true only on trying to move past an end (or on an empty set), so that
// "while not Eof: read; Next" reads every row.
void RowSetDataSet::MoveTo(int row) {
    // For example, with 3 rows, MoveTo(3) sets Eof and keeps the row at 2, and MoveTo(-1) sets Bof
    // and keeps it at 0. With no rows, both flags are set and the row is 0.
    const int count = cursor_->rows.RowCount();
    cursor_->bof = count == 0 || row < 0;
    cursor_->eof = count == 0 || row >= count;
    cursor_->row = qBound(0, row, qMax(0, count - 1));
}

qn::HResult RowSetDataSet::ReadOnly() {
    return qn::QN_FAIL;
}

qn::HResult RowSetDataSet::GetActive(bool& active) noexcept {
    active = true;
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::GetFilter(QString& filter) noexcept {
    filter.clear();
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::SetFilter(const QString&) noexcept {
    return ReadOnly();
}
qn::HResult RowSetDataSet::GetFiltered(bool& filtered) noexcept {
    filtered = false;
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::SetFiltered(bool) noexcept {
    return ReadOnly();
}
qn::HResult RowSetDataSet::GetSQL(QString& sql) noexcept {
    sql.clear();
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::SetSQL(const QString&) noexcept {
    return ReadOnly();
}
qn::HResult RowSetDataSet::GetRecNo(int& recNo) noexcept {
    // Record numbers count from 1; an empty set reports 0.
    recNo = cursor_->rows.IsEmpty() ? 0 : cursor_->row + 1;
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::SetRecNo(int recNo) noexcept {
    // A number outside 1 to the row count is ignored and still returns QN_OK.
    if (recNo >= 1 && recNo <= cursor_->rows.RowCount())
        MoveTo(recNo - 1);
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::GetField(int index, QnRef<IQNField>& field) noexcept {
    field = {};
    // An index out of range fails and leaves field null.
    if (index < 0 || index >= cursor_->rows.ColumnCount())
        return qn::QN_FAIL;
    field = QnRef<IQNField>(new RowSetField(cursor_, index));
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::GetFieldValue(const QString& name, QVariant& value) noexcept {
    QnRef<IQNField> field;
    // FindField returns QN_OK whether or not the name exists, so only a null field tells that the
    // name was not found.
    FindField(name, field);
    if (!field)
        return qn::QN_FAIL;
    return field->GetAsVariant(value);
}
qn::HResult RowSetDataSet::SetFieldValue(const QString&, const QVariant&) noexcept {
    return ReadOnly();
}
qn::HResult RowSetDataSet::GetRecordCount(int& count) noexcept {
    count = cursor_->rows.RowCount();
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::Open() noexcept {
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::ExecSQL(int& rowsAffected) noexcept {
    // Nothing runs: the call reports -1 rows affected and succeeds.
    rowsAffected = -1;
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::Append() noexcept {
    return ReadOnly();
}
qn::HResult RowSetDataSet::Insert() noexcept {
    return ReadOnly();
}
qn::HResult RowSetDataSet::Cancel() noexcept {
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::Close() noexcept {
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::Delete() noexcept {
    return ReadOnly();
}
qn::HResult RowSetDataSet::Edit() noexcept {
    return ReadOnly();
}
qn::HResult RowSetDataSet::Post() noexcept {
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::DisableControls() noexcept {
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::EnableControls() noexcept {
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::MuteScrollEvents() noexcept {
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::RestoreScrollEvents() noexcept {
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::FireScrollEvents() noexcept {
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::First() noexcept {
    MoveTo(0);
    // First marks Bof even on a non-empty set, while Eof stays as MoveTo left it, which is false
    // when there are rows.
    cursor_->bof = true;
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::Prior() noexcept {
    // From row 0 this becomes MoveTo(-1): Bof is set and the row stays 0.
    MoveTo(cursor_->row - 1);
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::Next() noexcept {
    // From the last row this sets Eof and leaves the row on the last row, which ends a "while not
    // Eof" loop after every row has been read.
    MoveTo(cursor_->row + 1);
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::Last() noexcept {
    MoveTo(cursor_->rows.RowCount() - 1);
    // Last sets Eof even though it stands on a real row, so a loop testing Eof reads nothing after
    // Last.
    cursor_->eof = true;
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::GetFieldCount(int& count) noexcept {
    count = cursor_->rows.ColumnCount();
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::GetEof(bool& eof) noexcept {
    eof = cursor_->eof;
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::GetBof(bool& bof) noexcept {
    bof = cursor_->bof;
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::IsEmpty(bool& empty) noexcept {
    empty = cursor_->rows.IsEmpty();
    return qn::QN_OK;
}
qn::HResult RowSetDataSet::FieldByName(const QString& name, QnRef<IQNField>& field) noexcept {
    return FindField(name, field);
}
qn::HResult RowSetDataSet::FindField(const QString& name, QnRef<IQNField>& field) noexcept {
    field = {};
    // A negative index means no column of that name, which leaves field null.
    const int index = cursor_->rows.IndexOf(name);
    if (index >= 0)
        field = QnRef<IQNField>(new RowSetField(cursor_, index));
    return qn::QN_OK;
}

} // namespace qnhost
