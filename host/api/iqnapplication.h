#pragma once
// The host application as the package sees it.

#include "host/api/iqnextention.h"
#include "host/api/iqnlibrary.h"
#include "host/api/records.h"

class IQnApplication : public IQNInterface {
public:
    static inline const QUuid IID{"{7A3F5C21-9E0B-4B6D-8C14-3D2E6F0A9B31}"};

    virtual qn::HResult GetUserInfo(IQnUserInfo& info) noexcept = 0;
    virtual qn::HResult GetSystemInfo(IQnSystemInfo& info) noexcept = 0;
    virtual qn::HResult GetPathInfo(IQnPathInfo& info) noexcept = 0;
    virtual qn::HResult GetConfigInfo(IQnConfigInfo& info) noexcept = 0;
    virtual qn::HResult GetFontInfo(IQNFontInfo& info) noexcept = 0;

    // Shows a message box and answers its modal result (1 OK, 2 Cancel, 6 Yes, 7 No ...).
    virtual qn::HResult ShowMessage(const IQNMsgInfo& info, int& modalResult) noexcept = 0;
    virtual qn::HResult ShowWait(const QString& text) noexcept = 0;
    virtual qn::HResult HideWait() noexcept = 0;
    virtual qn::HResult InputText(const QString& caption, const QString& prompt, QString& text,
                                  bool& confirmed) noexcept = 0;
    virtual qn::HResult SetOption(int option, int value) noexcept = 0;
    virtual qn::HResult NotifyForm(const IQNFormInfo& info) noexcept = 0;

    // The provider of a service, or the host's error text when there is none.
    virtual qn::HResult FindProvider(const QString& serviceName, QnRef<IQNExtention>& provider,
                                     QString& error) noexcept = 0;
    virtual qn::HResult LoadPackage(const QString& packageName, QnRef<IQNExtention>& package,
                                    QString& error) noexcept = 0;
    virtual qn::HResult GetLibrary(QnRef<IQNLibrary2>& library) noexcept = 0;
    virtual qn::HResult ReportConnectionLost() noexcept = 0;
};

// The package's two exports, resolved by the host with these names.
using CreateInstanceFunc = qn::HResult (*)(QnRef<IQNExtention>* extension, IQnApplication* app);
using ReleaseInstanceFunc = int (*)();
