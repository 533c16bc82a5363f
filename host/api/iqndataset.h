#pragma once
// A data set and its fields as host services see them: a picker hands the picked row over as one,
// and the package hands its tables to services that read or fill rows (printing, look-ups).
// Field-type codes: 0 unknown, 1 text, 2 16-bit integer, 3 32-bit integer, 4 unsigned 16-bit,
// 5 boolean, 6 float, 7 currency, 8 BCD, 9 date, 10 time, 11 date-time, 15 blob, 16 memo,
// 24 wide text, 25 64-bit integer. A currency or BCD value travels as its exact decimal text.

#include "host/api/qnref.h"

#include <QString>
#include <QVariant>

class IQNField : public IQNUnknown {
public:
    static inline const QUuid IID{"{34C7742C-81E3-46CA-953C-B2D55B547CFC}"};

    virtual qn::HResult GetFieldName(QString& name) noexcept = 0;
    virtual qn::HResult GetDataType(int& type) noexcept = 0;
    virtual qn::HResult GetSize(int& size) noexcept = 0;
    // Counted from 1.
    virtual qn::HResult GetFieldNo(int& fieldNo) noexcept = 0;
    virtual qn::HResult GetAsVariant(QVariant& value) noexcept = 0;
    virtual qn::HResult SetAsVariant(const QVariant& value) noexcept = 0;
    virtual qn::HResult GetAsWideString(QString& text) noexcept = 0;
    virtual qn::HResult SetAsWideString(const QString& text) noexcept = 0;
    virtual qn::HResult GetIsNull(bool& isNull) noexcept = 0;
    virtual qn::HResult GetAsInteger(int& value) noexcept = 0;
    virtual qn::HResult SetAsInteger(int value) noexcept = 0;
    virtual qn::HResult GetAsFloat(double& value) noexcept = 0;
    virtual qn::HResult SetAsFloat(double value) noexcept = 0;
    virtual qn::HResult GetAsBoolean(bool& value) noexcept = 0;
    virtual qn::HResult SetAsBoolean(bool value) noexcept = 0;
};

class IQNDataSet : public IQNUnknown {
public:
    static inline const QUuid IID{"{A64253A4-4411-42B4-AF83-383008D7895D}"};

    virtual qn::HResult GetActive(bool& active) noexcept = 0;
    virtual qn::HResult GetFilter(QString& filter) noexcept = 0;
    virtual qn::HResult SetFilter(const QString& filter) noexcept = 0;
    virtual qn::HResult GetFiltered(bool& filtered) noexcept = 0;
    virtual qn::HResult SetFiltered(bool filtered) noexcept = 0;
    virtual qn::HResult GetSQL(QString& sql) noexcept = 0;
    virtual qn::HResult SetSQL(const QString& sql) noexcept = 0;
    virtual qn::HResult GetRecNo(int& recNo) noexcept = 0;
    virtual qn::HResult SetRecNo(int recNo) noexcept = 0;
    // index counts from 0.
    virtual qn::HResult GetField(int index, QnRef<IQNField>& field) noexcept = 0;
    virtual qn::HResult GetFieldValue(const QString& name, QVariant& value) noexcept = 0;
    virtual qn::HResult SetFieldValue(const QString& name, const QVariant& value) noexcept = 0;
    virtual qn::HResult GetRecordCount(int& count) noexcept = 0;
    virtual qn::HResult Open() noexcept = 0;
    // Closes, executes and answers the rows affected; -1 when the data set is not a query.
    virtual qn::HResult ExecSQL(int& rowsAffected) noexcept = 0;
    virtual qn::HResult Append() noexcept = 0;
    virtual qn::HResult Insert() noexcept = 0;
    virtual qn::HResult Cancel() noexcept = 0;
    virtual qn::HResult Close() noexcept = 0;
    virtual qn::HResult Delete() noexcept = 0;
    virtual qn::HResult Edit() noexcept = 0;
    virtual qn::HResult Post() noexcept = 0;
    virtual qn::HResult DisableControls() noexcept = 0;
    virtual qn::HResult EnableControls() noexcept = 0;
    // Takes the scroll handlers away until RestoreScrollEvents; FireScrollEvents runs them once.
    virtual qn::HResult MuteScrollEvents() noexcept = 0;
    virtual qn::HResult RestoreScrollEvents() noexcept = 0;
    virtual qn::HResult FireScrollEvents() noexcept = 0;
    virtual qn::HResult First() noexcept = 0;
    virtual qn::HResult Prior() noexcept = 0;
    virtual qn::HResult Next() noexcept = 0;
    virtual qn::HResult Last() noexcept = 0;
    virtual qn::HResult GetFieldCount(int& count) noexcept = 0;
    virtual qn::HResult GetEof(bool& eof) noexcept = 0;
    virtual qn::HResult GetBof(bool& bof) noexcept = 0;
    virtual qn::HResult IsEmpty(bool& empty) noexcept = 0;
    // An empty reference when the data set has no field of that name.
    virtual qn::HResult FieldByName(const QString& name, QnRef<IQNField>& field) noexcept = 0;
    virtual qn::HResult FindField(const QString& name, QnRef<IQNField>& field) noexcept = 0;
};
