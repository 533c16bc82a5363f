#include "host/shell/shellservices.h"

#include "host/services/accounts/privilegesservice.h"
#include "host/services/application/serviceprovider.h"
#include "host/services/devices/idcardservice.h"
#include "host/services/devices/insurancecentre.h"
#include "host/services/dialogs/datapickerservice.h"
#include "host/services/dialogs/finddialogservice.h"
#include "host/services/dialogs/idcardsimulator.h"
#include "host/services/print/reportservice.h"
#include "host/services/session/systemservice.h"

namespace quinel {

void RegisterHostServices(qnhost::HostApplication& app, const std::shared_ptr<qnhost::HostSession>& session,
                          std::function<bool()> isAdministrator) {
    using qnhost::ServiceProvider;
    // Every look-up gets its own window state; the find dialog is one window for the whole shell.
    app.RegisterProvider(QStringLiteral("IQNDataPicker"),
                         QnRef<IQNExtention>(new ServiceProvider(QStringLiteral("IQNDataPicker"), [session] {
                             return QnRef<IQNUnknown>(new qnhost::DataPickerService(session.get()));
                         })));
    auto find = QnRef<qnhost::FindDialogService>(new qnhost::FindDialogService);
    app.RegisterProvider(QStringLiteral("IQNFindDialog"),
                         QnRef<IQNExtention>(new ServiceProvider(QStringLiteral("IQNFindDialog"), [find] {
                             return QnRef<IQNUnknown>(find.get());
                         })));
    app.RegisterProvider(QStringLiteral("IQNPrivileges"),
                         QnRef<IQNExtention>(new ServiceProvider(QStringLiteral("IQNPrivileges"), [session] {
                             return QnRef<IQNUnknown>(new qnhost::PrivilegesService(session.get()));
                         })));
    // Each window gets its own reader object, so that the last card read or number decoded is
    // the window's own; the test-card file is looked up again for every object.
    const QString iniPath = app.Config().Path();
    app.RegisterProvider(QStringLiteral("IQNIDCard"),
                         QnRef<IQNExtention>(new ServiceProvider(QStringLiteral("IQNIDCard"), [iniPath] {
                             return QnRef<IQNUnknown>(
                                 new qnhost::IdCardService(qnhost::TestCardFilePath(iniPath)));
                         })));
    // Named queries of the hospital.
    app.RegisterPackage(QStringLiteral("QN.System"),
                        QnRef<IQNExtention>(new qnhost::SystemService(session.get())));
    // The simulated insurance centre, when the administrator enabled it.
    if (app.Config().InsuranceEnabled())
        app.RegisterPackage(QStringLiteral("Qn.Insurance"), QnRef<IQNExtention>(new qnhost::InsuranceCentre(
                                                                app.Config().InsuranceDataFile())));
    // The report service: a report object per request; reports go to the printer the settings
    // name ([Print] Target=printer) or, by default, to PDF files in the work folder.
    qnhost::HostConfig* config = &app.Config();
    app.RegisterProvider(QStringLiteral("Qn.Print"),
                         QnRef<IQNExtention>(new ServiceProvider(
                             QStringLiteral("Qn.Print"), [session, config, isAdministrator] {
                                 qnhost::ReportService::Options options;
                                 options.target = config->PrintTarget();
                                 options.workFolder = config->WorkFolder();
                                 options.mayDesign = isAdministrator && isAdministrator();
                                 return QnRef<IQNUnknown>(new qnhost::ReportService(session.get(), options));
                             })));
}

} // namespace quinel
