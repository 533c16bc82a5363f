#pragma once
// A list of typed parameter values, filled by the package and read by host services.

#include "host/api/iqninterface.h"

#include <QVariant>

struct IQNParamInfo {
    // Kind 3 carries a 64-bit integer both ways (set from a 64-bit value, read back as one).
    enum Kinds { KindText = 0, KindInteger = 1, KindFloat = 2, KindInt64 = 3 };
    int Kind = KindText;
    QString Text;
};

class IQNParamList : public IQNUnknown {
public:
    static inline const QUuid IID{"{A28E2F34-C749-400E-ADC4-0F7E19279E76}"};

    virtual qn::HResult GetLastError(QString& text) noexcept = 0;
    virtual qn::HResult GetCount(int& count) noexcept = 0;
    virtual qn::HResult SetCount(int count) noexcept = 0;
    virtual qn::HResult GetItem(int index, QVariant& value) noexcept = 0;
    virtual qn::HResult SetItem(int index, const QVariant& value) noexcept = 0;
    // Formats text with the items as arguments; ok false leaves text unchanged.
    virtual qn::HResult FormatText(QString& text, bool& ok) noexcept = 0;
};
