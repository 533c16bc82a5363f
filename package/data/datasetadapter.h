#pragma once
// An in-memory table as the host sees it. The statement text is only kept (a memory table runs
// none: ExecSQL answers -1). Scroll muting takes the table's BeforeScroll and AfterScroll handlers
// away until they are restored; firing runs them once (the muted ones while muted). Fields are
// handed out as TQNFieldAdapter. When the table is gone, calls fail with the reason as last error.

#include "host/api/iqndataset.h"
#include "host/api/qnobject.h"
#include "package/data/memtable.h"

#include <QPointer>

class TQNDataSetAdapter final : public QnObject<IQNDataSet> {
public:
    explicit TQNDataSetAdapter(TMemTable& table);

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

    QString LastError() const { return lastError_; }

private:
    TMemTable& Table() const;
    QnRef<IQNField> FieldRef(const TMemField* field) const;
    template <class Action> qn::HResult Run(Action&& action) noexcept;

    QPointer<TMemTable> table_;
    QString sql_;
    QString lastError_;
    bool muted_ = false;
    TMemTable::TEvent mutedBefore_;
    TMemTable::TEvent mutedAfter_;
};
