/*
 * Implements the picker, find dialog and privilege fakes. The picker's Execute logs each request
 * with a snapshot of the options and both parameter lists, then rebuilds picked_ from the next
 * queued row, which GetPickedRow wraps. The find dialog keeps the last handler and data set and
 * logs captions. Privileges answer from hash tables keyed by "module;kind" or action name, falling
 * back to the Other… defaults.
 */
#include "tests/support/fakeservices.h"

#include "package/data/datasetadapter.h"

namespace fakehost {

// The same two list objects are handed out on every call, so items code adds before Execute appear
// in that request's snapshot.
FakeDataPicker::FakeDataPicker()
    : listA_(QnRef<TQNParamsAdapter>(new TQNParamsAdapter)),
      listB_(QnRef<TQNParamsAdapter>(new TQNParamsAdapter)) {}

qn::HResult FakeDataPicker::GetPickedRow(QnRef<IQNDataSet>& row) noexcept {
    // Each call wraps picked_ in a fresh adapter; its content is whatever the last Execute left
    // there.
    row = QnRef<IQNDataSet>(new TQNDataSetAdapter(picked_));
    return qn::QN_OK;
}

qn::HResult FakeDataPicker::GetListA(QnRef<IQNParamList>& list) noexcept {
    list = listA_;
    return qn::QN_OK;
}

qn::HResult FakeDataPicker::GetListB(QnRef<IQNParamList>& list) noexcept {
    list = listB_;
    return qn::QN_OK;
}

qn::HResult FakeDataPicker::SetOption(int code, const QString& text) noexcept {
    // A later option with the same code overwrites the earlier one; options_ is never cleared, so
    // each request records every option set so far.
    options_[code] = text;
    return qn::QN_OK;
}

namespace {
// Copies the list's items in order; the list's return codes are ignored.
QVariantList Items(TQNParamsAdapter& list) {
    QVariantList items;
    int count = 0;
    list.GetCount(count);
    for (int i = 0; i < count; ++i) {
        QVariant v;
        list.GetItem(i, v);
        items.append(v);
    }
    return items;
}
} // namespace

qn::HResult FakeDataPicker::Execute(quintptr owner, int pickerNo, int options, const QString& searchText,
                                    bool& picked) noexcept {
    Requests.append({pickerNo, options, searchText, owner, options_, Items(*listA_), Items(*listB_)});
    // An empty queue behaves like a cancel: picked is false.
    const QVariantMap row = answers_.isEmpty() ? QVariantMap() : answers_.dequeue();
    picked = !row.isEmpty();
    // The previous pick's fields are dropped, so a cancelled pick leaves an open table with no
    // fields and no record.
    picked_.Close();
    picked_.ClearFields();
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        picked_.AddField(it.key(), it.value().typeId() == QMetaType::Int ? ftInteger : ftString, 0);
    picked_.Open();
    // QVariantMap iterates keys in sorted order and values() follows that same order, so the
    // record's values line up with the fields just added.
    if (picked)
        picked_.AppendRecord(row.values());
    return qn::QN_OK;
}

qn::HResult FakeFindDialog::ClearFindHandler() noexcept {
    // Clears counts calls; the held handler reference is released.
    ++Clears;
    Handler = {};
    return qn::QN_OK;
}

qn::HResult FakeFindDialog::SetFindHandler(IQNFindHandler* handler) noexcept {
    Handler = QnRef<IQNFindHandler>(handler);
    return qn::QN_OK;
}

qn::HResult FakeFindDialog::Show(IQNDataSet* dataSet, const QString& caption) noexcept {
    DataSet = QnRef<IQNDataSet>(dataSet);
    Captions.append(caption);
    return qn::QN_OK;
}

qn::HResult FakePrivileges::ModuleRight(int kind, const QString& moduleName, int, int& right) noexcept {
    // For module "Qn.Patient" and kind 2 the key is "Qn.Patient;2"; every question is recorded,
    // even one answered with OtherModuleRights, and the flag argument is ignored.
    const QString key = moduleName + u';' + QString::number(kind);
    ModuleQuestions.append(key);
    right = ModuleRights.value(key, OtherModuleRights);
    return qn::QN_OK;
}

qn::HResult FakePrivileges::IsActionDefined(const QString& actionName, bool& defined) noexcept {
    // An action counts as defined whenever it has an entry in ActionRights, even with a false
    // verdict.
    defined = ActionRights.contains(actionName);
    return qn::QN_OK;
}

qn::HResult FakePrivileges::ActionRight(const QString& actionName, bool& allowed) noexcept {
    allowed = ActionRights.value(actionName, OtherActionRights);
    return qn::QN_OK;
}

} // namespace fakehost
