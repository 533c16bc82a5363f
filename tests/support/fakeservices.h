#pragma once
// Stand-ins for the host's look-up window, find dialog and privileges, with queued answers and a
// record of what they were asked.

#include "host/api/iqndatapicker.h"
#include "host/api/iqnfinddialog.h"
#include "host/api/iqnprivileges.h"
#include "host/api/qnobject.h"
#include "package/core/paramsadapter.h"
#include "package/data/memtable.h"

#include <QHash>
#include <QQueue>
#include <QVariantMap>

namespace fakehost {

struct PickRequest {
    int PickerNo = 0;
    int Options = 0;
    QString SearchText;
    quintptr Owner = 0;
    QHash<int, QString> OptionTexts;
    QVariantList ListA, ListB;
};

class FakeDataPicker final : public QnObject<IQNDataPicker> {
public:
    FakeDataPicker();
    // The next Execute picks this row (field code → value); an empty map cancels.
    void QueuePick(const QVariantMap& row) { answers_.enqueue(row); }
    QList<PickRequest> Requests;

    qn::HResult GetPickedRow(QnRef<IQNDataSet>& row) noexcept override;
    qn::HResult GetListA(QnRef<IQNParamList>& list) noexcept override;
    qn::HResult GetListB(QnRef<IQNParamList>& list) noexcept override;
    qn::HResult SetOption(int code, const QString& text) noexcept override;
    qn::HResult Execute(quintptr owner, int pickerNo, int options, const QString& searchText,
                        bool& picked) noexcept override;

private:
    QnRef<TQNParamsAdapter> listA_, listB_;
    QHash<int, QString> options_;
    QQueue<QVariantMap> answers_;
    TMemTable picked_;
};

class FakeFindDialog final : public QnObject<IQNFindDialog> {
public:
    qn::HResult ClearFindHandler() noexcept override;
    qn::HResult SetFindHandler(IQNFindHandler* handler) noexcept override;
    qn::HResult Show(IQNDataSet* dataSet, const QString& caption) noexcept override;

    QnRef<IQNFindHandler> Handler;
    QnRef<IQNDataSet> DataSet;
    QStringList Captions;
    int Clears = 0;
};

class FakePrivileges final : public QnObject<IQNPrivileges> {
public:
    qn::HResult ModuleRight(int kind, const QString& moduleName, int flag, int& right) noexcept override;
    qn::HResult IsActionDefined(const QString& actionName, bool& defined) noexcept override;
    qn::HResult ActionRight(const QString& actionName, bool& allowed) noexcept override;

    QHash<QString, int> ModuleRights;  // "module;kind" → right
    int OtherModuleRights = 0;         // the right to any function not listed
    QHash<QString, bool> ActionRights; // defined actions and their verdicts
    bool OtherActionRights = false;    // the verdict on an action not defined
    QStringList ModuleQuestions;
};

} // namespace fakehost
