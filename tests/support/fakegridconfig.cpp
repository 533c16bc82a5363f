/*
 * Keeps grid layouts in memory under the key built by the most recent Open, so Open has to come
 * before Edit, HasLayout, GetLayout, SaveLayout or Delete, which all act on that key. A call can
 * be made to fail by putting its name in FailingCalls. It then returns QN_FAIL before touching any
 * layout or record, and leaves text for GetLastError.
 */
#include "tests/support/fakegridconfig.h"

namespace fakehost {

bool FakeGridConfig::Fails(const QString& call) {
    if (!FailingCalls.contains(call))
        return false;
    // The text is not cleared by later calls that succeed, so GetLastError keeps reporting the
    // last failure.
    lastError_ = call + QStringLiteral(" 失败");
    return true;
}

qn::HResult FakeGridConfig::GetVersion(double& version) noexcept {
    version = 1.0;
    return qn::QN_OK;
}

qn::HResult FakeGridConfig::GetName(QString& name) noexcept {
    name = QStringLiteral("FakeGridConfig");
    return qn::QN_OK;
}

qn::HResult FakeGridConfig::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

qn::HResult FakeGridConfig::Open(const QString& module, const QString& windowClass,
                                 const QString& gridName) noexcept {
    if (Fails(QStringLiteral("Open")))
        return qn::QN_FAIL;
    // For example, Open("M", "W", "G") makes the key "M|W|G" and records it in Opened, even if
    // that key was opened before.
    key_ = module + u'|' + windowClass + u'|' + gridName;
    Opened.append(key_);
    return qn::QN_OK;
}

qn::HResult FakeGridConfig::Edit(const QString& layoutXml, quintptr, bool& confirmed) noexcept {
    if (Fails(QStringLiteral("Edit")))
        return qn::QN_FAIL;
    EditedLayouts.append(layoutXml);
    // An empty queue counts as a cancel: confirmed is false and nothing is stored. A confirmed
    // answer with an empty Layout stores the layout the package handed in.
    const GridEditAnswer answer = EditAnswers.isEmpty() ? GridEditAnswer{false, {}} : EditAnswers.dequeue();
    confirmed = answer.Confirmed;
    if (confirmed)
        Layouts[key_] = answer.Layout.isEmpty() ? layoutXml : answer.Layout;
    return qn::QN_OK;
}

qn::HResult FakeGridConfig::HasLayout(bool& has) noexcept {
    has = Layouts.contains(key_);
    return qn::QN_OK;
}

qn::HResult FakeGridConfig::GetLayout(QString& xml) noexcept {
    if (Fails(QStringLiteral("GetLayout")))
        return qn::QN_FAIL;
    xml = Layouts.value(key_);
    return qn::QN_OK;
}

qn::HResult FakeGridConfig::SaveLayout(const QString& xml) noexcept {
    if (Fails(QStringLiteral("SaveLayout")))
        return qn::QN_FAIL;
    Layouts[key_] = xml;
    return qn::QN_OK;
}

qn::HResult FakeGridConfig::Delete() noexcept {
    if (Fails(QStringLiteral("Delete")))
        return qn::QN_FAIL;
    Layouts.remove(key_);
    Deleted.append(key_);
    return qn::QN_OK;
}

// The test keeps the returned object and can still fill EditAnswers or FailingCalls after
// registering, because the provider hands out this same object.
QnRef<FakeGridConfig> RegisterGridConfig(HostState& state) {
    QnRef<FakeGridConfig> config(new FakeGridConfig);
    state.Providers.insert(QStringLiteral("IQNGridConfig"),
                           QnRef<IQNExtention>(new FakeProvider(QnRef<IQNUnknown>(config.get()))));
    return config;
}

} // namespace fakehost
