/*
 * Backs the IQNParamList interface with a QVariantList. Each method returns QN_OK or QN_FAIL
 * without throwing, and each failure leaves its reason in lastError_ for GetLastError to read.
 * SetCount must size the list before GetItem or SetItem accept an index.
 */
#include "host/services/session/paramlist.h"

#include "host/services/session/scriptformat.h"

namespace qnhost {

qn::HResult ParamList::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

qn::HResult ParamList::GetCount(int& count) noexcept {
    count = int(items_.size());
    return qn::QN_OK;
}

qn::HResult ParamList::SetCount(int count) noexcept {
    if (count < 0) {
        lastError_ = QStringLiteral("参数个数[%1]无效").arg(count);
        return qn::QN_FAIL;
    }
    // Growing adds default, invalid QVariants; shrinking drops the items at the end.
    items_.resize(count);
    return qn::QN_OK;
}

qn::HResult ParamList::GetItem(int index, QVariant& value) noexcept {
    if (index < 0 || index >= items_.size()) {
        lastError_ = QStringLiteral("参数序号[%1]越界").arg(index);
        return qn::QN_FAIL;
    }
    value = items_[index];
    return qn::QN_OK;
}

qn::HResult ParamList::SetItem(int index, const QVariant& value) noexcept {
    if (index < 0 || index >= items_.size()) {
        lastError_ = QStringLiteral("参数序号[%1]越界").arg(index);
        return qn::QN_FAIL;
    }
    items_[index] = value;
    return qn::QN_OK;
}

// The call itself always returns QN_OK; whether formatting worked is reported in ok. On failure
// the text is left as it was and the reason is in the last error.
qn::HResult ParamList::FormatText(QString& text, bool& ok) noexcept {
    const std::optional<QString> formatted = FormatScript(text, items_, &lastError_);
    ok = formatted.has_value();
    if (ok)
        text = *formatted;
    return qn::QN_OK;
}

} // namespace qnhost
