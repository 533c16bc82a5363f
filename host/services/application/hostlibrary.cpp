/*
 * Implements the framework library handed to the package. Database calls go through session_,
 * which the application sets. Each one catches the database error, copies its message to
 * lastError_ and reports failure, so no exception leaves the noexcept interface. Script reading,
 * input codes and amounts in words catch any std::exception in the same way. Config keys,
 * workstation details and new XML documents need no session.
 */
#include "host/services/application/hostlibrary.h"

#include "database/engine/dberror.h"
#include "host/services/session/workstation.h"
#include "host/services/text/amountinwords.h"
#include "host/services/xml/xmldocument.h"

namespace qnhost {

namespace {
// Shared text for the session-less failures of WriteUserParameter, NewId and NextNumber.
const QString NotConnected = QStringLiteral("数据库未连接");
}

HostLibrary::HostLibrary(std::shared_ptr<HostConfig> config, std::shared_ptr<HostLog> log)
    : config_(std::move(config)), log_(std::move(log)) {}

QnRef<HostLibrary> HostLibrary::Create(std::shared_ptr<HostConfig> config, std::shared_ptr<HostLog> log) {
    return QnRef<HostLibrary>(new HostLibrary(std::move(config), std::move(log)));
}

void* HostLibrary::QueryExtra(const QUuid& iid) {
    // Only IQNLibrary2 is answered here; every other id gets null from this override.
    if (iid == IQNLibrary2::IID)
        return static_cast<IQNLibrary2*>(this);
    return nullptr;
}

qn::HResult HostLibrary::GetVersion(double& version) noexcept {
    version = 3.0;
    return qn::QN_OK;
}

qn::HResult HostLibrary::GetName(QString& name) noexcept {
    name = QStringLiteral("QNLibrary");
    return qn::QN_OK;
}

qn::HResult HostLibrary::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

// A script the store does not have fails the call, its text saying so: the package decides from
// the answer, never from words that a statement may well hold.
qn::HResult HostLibrary::ReadScript(int no, QString& text) noexcept {
    try {
        // A ScriptStore is built on each call from the configured folder, so the folder setting is
        // read again each time.
        const std::optional<QString> script = ScriptStore(config_->ScriptFolder()).Read(no);
        text = script.value_or(ScriptStore::MissingText(no));
        if (!script)
            lastError_ = text;
        return script ? qn::QN_OK : qn::QN_FAIL;
    } catch (const std::exception& e) {
        text = ScriptStore::MissingText(no);
        lastError_ = QString::fromUtf8(e.what());
        return qn::QN_FAIL;
    }
}

qn::HResult HostLibrary::ReadUserParameter(int productId, int programId, int paramNo, int kind,
                                           QString& value) noexcept {
    // value is cleared first, so a failure or a missing session leaves it empty. Without a session
    // the call still succeeds, unlike NewId.
    value.clear();
    if (!session_)
        return qn::QN_OK;
    try {
        value = session_->ReadUserParameter(productId, programId, paramNo, kind);
        return qn::QN_OK;
    } catch (const qndb::EDbError& e) {
        lastError_ = e.Message();
        return qn::QN_FAIL;
    }
}

qn::HResult HostLibrary::WriteUserParameter(int productId, int programId, int paramNo, int kind,
                                            const QString& name, const QString& value,
                                            const QString& description, bool& ok) noexcept {
    // Failure shows only in ok and lastError_; the result stays QN_OK, so callers must check ok.
    ok = false;
    if (!session_) {
        lastError_ = NotConnected;
        return qn::QN_OK;
    }
    try {
        session_->WriteUserParameter(productId, programId, paramNo, kind, name, value, description);
        ok = true;
    } catch (const qndb::EDbError& e) {
        lastError_ = e.Message();
    }
    return qn::QN_OK;
}

qn::HResult HostLibrary::ReadConfig(const QString& key, QString& value, int& found) noexcept {
    const std::optional<QString> answer = config_->ReadKey(key);
    value = answer.value_or(QString());
    // found is 1 for a present key even when its value is empty, which tells an empty value from a
    // missing key.
    found = answer ? 1 : 0;
    return qn::QN_OK;
}

// The package is given the database only once the host has it open (and so prepared); without a
// session it runs without one.
qn::HResult HostLibrary::GetConnectionString(QString& text) noexcept {
    text = session_ ? session_->Db().Settings().ToString(true) : QString();
    return qn::QN_OK;
}

qn::HResult HostLibrary::GetReadConnectionString(QString& text) noexcept {
    // The read string comes from the config, but like GetConnectionString it is withheld until a
    // session exists.
    text = session_ ? config_->ReadConnectionString() : QString();
    return qn::QN_OK;
}

qn::HResult HostLibrary::GetConnectMode(int& mode) noexcept {
    mode = config_->ConnectMode();
    return qn::QN_OK;
}

qn::HResult HostLibrary::NewXmlDocument(QnRef<IQNXMLDocument>& doc) noexcept {
    doc = XmlDocument::Create();
    return qn::QN_OK;
}

qn::HResult HostLibrary::WriteLog(int level, const QString& module, const QString& category,
                                  const QString& action, const QString& detail) noexcept {
    log_->Write(level, module, category, action, detail);
    return qn::QN_OK;
}

// The third argument is accepted and ignored.
qn::HResult HostLibrary::NewId(const QString& table, const QString& column, const QString&,
                               int& id) noexcept {
    // id is zeroed before any check, so every failure path answers 0.
    id = 0;
    if (!session_) {
        lastError_ = NotConnected;
        return qn::QN_FAIL;
    }
    try {
        id = int(session_->NewId(table, column));
        return qn::QN_OK;
    } catch (const qndb::EDbError& e) {
        lastError_ = e.Message();
        return qn::QN_FAIL;
    }
}

qn::HResult HostLibrary::NextNumber(const QString& table, const QString& column, int count,
                                    int& value) noexcept {
    // The same pattern as NewId: value is 0 on every failure, and a missing session fails with the
    // not-connected text.
    value = 0;
    if (!session_) {
        lastError_ = NotConnected;
        return qn::QN_FAIL;
    }
    try {
        value = int(session_->NextNumber(table, column, count));
        return qn::QN_OK;
    } catch (const qndb::EDbError& e) {
        lastError_ = e.Message();
        return qn::QN_FAIL;
    }
}

qn::HResult HostLibrary::UserValue(const QString& key, QString& value) noexcept {
    // Without a session every key answers empty, and the call succeeds.
    value = session_ ? session_->UserValue(key) : QString();
    return qn::QN_OK;
}

qn::HResult HostLibrary::GetWorkstation(QString& name, QString& ip, QString& mac) noexcept {
    // The workstation is looked up afresh on each call.
    const Workstation w = ThisWorkstation();
    name = w.name;
    ip = w.ip;
    mac = w.mac;
    return qn::QN_OK;
}

// Every resource name answers empty text and success.
qn::HResult HostLibrary::ResourceText(const QString&, QString& text) noexcept {
    text.clear();
    return qn::QN_OK;
}

qn::HResult HostLibrary::InputCode(const QString& text, int kind, bool flag, QString& code) noexcept {
    code.clear();
    try {
        // The converter is built on first use and kept. If building it throws, inputCodes_ stays
        // null, and the next call tries again.
        if (!inputCodes_)
            inputCodes_ = std::make_unique<InputCodes>();
        code = inputCodes_->Code(text, kind, flag);
        // A notice from the converter does not fail the call; it only replaces lastError_, and the
        // code is still returned.
        if (std::optional<QString> notice = inputCodes_->TakeNotice())
            lastError_ = *notice;
        return qn::QN_OK;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        return qn::QN_FAIL;
    }
}

qn::HResult HostLibrary::AmountInWords(int kind, qn::Money amount, QString& text) noexcept {
    try {
        // FigureStyleOfKind maps the kind to a style. A throw from either call clears text and
        // fails.
        text = qnhost::AmountInWords(amount, FigureStyleOfKind(kind));
        return qn::QN_OK;
    } catch (const std::exception& e) {
        text.clear();
        lastError_ = QString::fromUtf8(e.what());
        return qn::QN_FAIL;
    }
}

} // namespace qnhost
