#pragma once
// The host's common look-up window: a searchable list from a numbered server script (formatted
// with list B) or from the SQL of a configuration (its "?" placeholders bound to list A's values
// in order), answering the row the user picked. Either statement only reads.

#include "host/api/iqndataset.h"
#include "host/api/iqnparamlist.h"

class IQNDataPicker : public IQNUnknown {
public:
    static inline const QUuid IID{"{5D0B8C61-2E4A-4F7B-9C35-8A1E6D2F4B71}"};

    enum Option {
        OptionConfigXml =
            2, // <Configs><Win SZ="1"/><Grid Head="1" RecNo="1" AWS="1"><Sql>...</Sql></Grid></Configs>
        OptionExtra = 4,
        OptionInitialValue = 6,
        OptionNumber = 7,
        OptionKeyField = 8,
    };

    virtual qn::HResult GetPickedRow(QnRef<IQNDataSet>& row) noexcept = 0;
    virtual qn::HResult GetListA(QnRef<IQNParamList>& list) noexcept = 0;
    virtual qn::HResult GetListB(QnRef<IQNParamList>& list) noexcept = 0;
    virtual qn::HResult SetOption(int code, const QString& text) noexcept = 0;
    // owner: the native id of the window the list opens over (0: the active one).
    virtual qn::HResult Execute(quintptr owner, int pickerNo, int options, const QString& searchText,
                                bool& picked) noexcept = 0;
};
