#pragma once
// The base of every object the package hands the host as an extension: the handshake and
// version checks at creation, the dispatch of numeric commands to virtual hooks, and the
// orderly end when the host lets go of it.

#include "host/api/iqnextention.h"
#include "host/api/qnobject.h"

class TQNExtentionAdapter : public QnObject<IQNExtention> {
public:
    // IQNInterface and IQNExtention.
    qn::HResult GetVersion(double& version) noexcept override;
    qn::HResult GetName(QString& name) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;
    qn::HResult GetInstance(quintptr& module) noexcept override;
    qn::HResult GetInitialized(bool& initialized) noexcept override;
    int Execute(int cmd, int param, QString& data) noexcept override;
    int QueryService(QnRef<IQNUnknown>& service, int param, const QString& name) noexcept override;

    int SetLastError(int code, const QString& text);
    bool Initialized() const { return initialized_; }
    bool CanCloseNow() const { return canCloseNow_; }
    bool Terminating() const { return terminating_; }
    int HostValue() const { return hostValue_; }
    int WindowMode() const { return windowMode_; }
    int Tag() const { return tag_; }
    double Version() const { return version_; }

protected:
    TQNExtentionAdapter() = default;

    // The creation steps. Never raises: a failure leaves the adapter not initialized with the
    // reason as its last error. Called by the factory of the subclass once it is fully built,
    // so that the hooks below reach the subclass.
    void Start(const QString& name, const QString& hostName, int tag);
    void BeforeDestruction() noexcept override;

    void SetVersion(double version) { version_ = version; }

    virtual void Initialize();
    virtual void Finalize() {}
    virtual bool NeedHostVersionCheck() { return true; }
    virtual void SettingsChanged(int& result, int kind) { result = 0; }
    virtual void DoExecute(int& result, int cmd, QString& data, int param);
    virtual void DoQueryService(int& result, QnRef<IQNUnknown>& service, int param, const QString& name) {
        result = 0;
    }
    virtual void GetFunctionList(int& result, QString& data) {}
    virtual void GetWindowList(int& result, QString& data) {}
    virtual void ExecuteDefault(int& result, int param, QString& data) { result = 0; }
    virtual void ExecuteFunction(int& result, int cmd, QString& data, int param) { result = 0; }
    virtual void QueryCommand5(int& result) { result = 0; }
    virtual void CanClose(int& result);
    virtual void BeforeTerminate(int& result) {}

private:
    QString name_;
    QString lastError_;
    double version_ = 1.0;
    int windowMode_ = 0;
    int tag_ = 0;
    bool initialized_ = false;
    bool canCloseNow_ = false;
    bool terminating_ = false;
    int hostValue_ = 0;
};

// The lowest host version the package runs under.
inline constexpr double QnMinimumHostVersion = 1.59;
