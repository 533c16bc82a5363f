/*
 * RowSetCursor is the state that the data set shares with every field it makes, and RowSetDataSet
 * implements the package's data-set interface over it. Because fields hold the cursor through a
 * shared_ptr, a field keeps the rows alive even after the data set is released, and it always
 * reads the data set's current row.
 */
#pragma once
// Rows the host read, handed to the package as a read-only data set (the picked row of the
// look-up window). Navigation and reading work; every change fails.

#include "database/engine/rowset.h"
#include "host/api/iqndataset.h"
#include "host/api/qnobject.h"

#include <memory>

namespace qnhost {

// Shared between the data set and each field; moving the data set changes what every field reads.
struct RowSetCursor {
    qndb::RowSet rows;
    // MoveTo keeps the row within 0 to the row count minus 1, and at 0 when the set is empty.
    int row = 0; // 0-based current row
    // Bof starts true, and the constructor's First also sets it.
    bool bof = true;
    bool eof = false;
};

class RowSetDataSet final : public QnObject<IQNDataSet> {
public:
    explicit RowSetDataSet(qndb::RowSet rows);

    qn::HResult GetActive(bool& active) noexcept override;
    qn::HResult GetFilter(QString& filter) noexcept override;
    qn::HResult SetFilter(const QString& filter) noexcept override;
    qn::HResult GetFiltered(bool& filtered) noexcept override;
    qn::HResult SetFiltered(bool filtered) noexcept override;
    qn::HResult GetSQL(QString& sql) noexcept override;
    qn::HResult SetSQL(const QString& sql) noexcept override;
    qn::HResult GetRecNo(int& recNo) noexcept override;
    qn::HResult SetRecNo(int recNo) noexcept override;
    qn::HResult GetField(int index, QnRef<IQNField>& field) noexcept override;
    qn::HResult GetFieldValue(const QString& name, QVariant& value) noexcept override;
    qn::HResult SetFieldValue(const QString& name, const QVariant& value) noexcept override;
    qn::HResult GetRecordCount(int& count) noexcept override;
    qn::HResult Open() noexcept override;
    qn::HResult ExecSQL(int& rowsAffected) noexcept override;
    qn::HResult Append() noexcept override;
    qn::HResult Insert() noexcept override;
    qn::HResult Cancel() noexcept override;
    qn::HResult Close() noexcept override;
    qn::HResult Delete() noexcept override;
    qn::HResult Edit() noexcept override;
    qn::HResult Post() noexcept override;
    qn::HResult DisableControls() noexcept override;
    qn::HResult EnableControls() noexcept override;
    qn::HResult MuteScrollEvents() noexcept override;
    qn::HResult RestoreScrollEvents() noexcept override;
    qn::HResult FireScrollEvents() noexcept override;
    qn::HResult First() noexcept override;
    qn::HResult Prior() noexcept override;
    qn::HResult Next() noexcept override;
    qn::HResult Last() noexcept override;
    qn::HResult GetFieldCount(int& count) noexcept override;
    qn::HResult GetEof(bool& eof) noexcept override;
    qn::HResult GetBof(bool& bof) noexcept override;
    qn::HResult IsEmpty(bool& empty) noexcept override;
    qn::HResult FieldByName(const QString& name, QnRef<IQNField>& field) noexcept override;
    qn::HResult FindField(const QString& name, QnRef<IQNField>& field) noexcept override;

private:
    // Returns QN_FAIL; every method that would change the data returns through it.
    qn::HResult ReadOnly();
    // Clamps the row and sets both flags; First and Last then override one flag.
    void MoveTo(int row);

    std::shared_ptr<RowSetCursor> cursor_;
};

} // namespace qnhost
