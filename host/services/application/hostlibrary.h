#pragma once
// The framework library the host hands the package (IQNLibrary3, answering IQNLibrary2 too).
//
// Scripts come from the script folder. Stored user parameters, identifiers, next numbers and the
// user values need the database session; without one, parameters read empty and cannot be
// written, identifiers and next numbers fail with "数据库未连接", and every user value is empty.
// Input codes are made on first use (ICU's transform, the wubi tables) and kept.

#include "host/api/iqnlibrary.h"
#include "host/api/qnobject.h"
#include "host/services/config/hostconfig.h"
#include "host/services/log/hostlog.h"
#include "host/services/session/hostsession.h"
#include "host/services/text/inputcode.h"

#include <memory>

namespace qnhost {

class HostLibrary final : public QnObject<IQNLibrary3> {
public:
    HostLibrary(std::shared_ptr<HostConfig> config, std::shared_ptr<HostLog> log);

    static QnRef<HostLibrary> Create(std::shared_ptr<HostConfig> config, std::shared_ptr<HostLog> log);

    void SetSession(std::shared_ptr<HostSession> session) { session_ = std::move(session); }
    HostSession* Session() const { return session_.get(); }

    qn::HResult GetVersion(double& version) noexcept override;
    qn::HResult GetName(QString& name) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

    qn::HResult ReadScript(int no, QString& text) noexcept override;
    qn::HResult ReadUserParameter(int productId, int programId, int paramNo, int kind,
                                  QString& value) noexcept override;
    qn::HResult WriteUserParameter(int productId, int programId, int paramNo, int kind, const QString& name,
                                   const QString& value, const QString& description,
                                   bool& ok) noexcept override;
    qn::HResult ReadConfig(const QString& key, QString& value, int& found) noexcept override;
    qn::HResult GetConnectionString(QString& text) noexcept override;
    qn::HResult GetConnectMode(int& mode) noexcept override;
    qn::HResult NewXmlDocument(QnRef<IQNXMLDocument>& doc) noexcept override;
    qn::HResult WriteLog(int level, const QString& module, const QString& category, const QString& action,
                         const QString& detail) noexcept override;
    qn::HResult NewId(const QString& table, const QString& column, const QString& extra,
                      int& id) noexcept override;
    qn::HResult NextNumber(const QString& table, const QString& column, int count,
                           int& value) noexcept override;
    qn::HResult UserValue(const QString& key, QString& value) noexcept override;
    qn::HResult GetWorkstation(QString& name, QString& ip, QString& mac) noexcept override;
    qn::HResult ResourceText(const QString& name, QString& text) noexcept override;
    qn::HResult InputCode(const QString& text, int kind, bool flag, QString& code) noexcept override;
    qn::HResult AmountInWords(int kind, qn::Money amount, QString& text) noexcept override;
    qn::HResult GetReadConnectionString(QString& text) noexcept override;

protected:
    void* QueryExtra(const QUuid& iid) override;

private:
    std::shared_ptr<HostConfig> config_;
    std::shared_ptr<HostLog> log_;
    std::shared_ptr<HostSession> session_;
    std::unique_ptr<InputCodes> inputCodes_;
    QString lastError_;
};

} // namespace qnhost
