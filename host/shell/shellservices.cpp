#include "host/shell/shellservices.h"

#include "host/services/accounts/privilegesservice.h"
#include "host/services/application/serviceprovider.h"
#include "host/services/devices/commandservice.h"
#include "host/services/devices/idcardservice.h"
#include "host/services/devices/insurancecentre.h"
#include "host/services/devices/memberdesk.h"
#include "host/services/devices/netposclient.h"
#include "host/services/devices/patientdisplay.h"
#include "host/services/devices/posterminal.h"
#include "host/services/devices/wechatrefundserver.h"
#include "host/services/dialogs/datapickerservice.h"
#include "host/services/dialogs/finddialogservice.h"
#include "host/services/dialogs/healthcardsimulator.h"
#include "host/services/dialogs/idcardsimulator.h"
#include "host/services/dialogs/memberoperatordialog.h"
#include "host/services/dialogs/netpayoperatordialog.h"
#include "host/services/dialogs/posoperatordialog.h"
#include "host/services/print/reportservice.h"
#include "host/services/receipts/ratepackage.h"
#include "host/services/session/systemservice.h"
#include "host/services/session/workstation.h"
#include "host/services/session/workstationviews.h"

#include <QCoreApplication>
#include <QInputDialog>

namespace quinel {

namespace {
std::shared_ptr<qnhost::PatientDisplayDevice>& DisplayDevice() {
    static std::shared_ptr<qnhost::PatientDisplayDevice> device;
    return device;
}
} // namespace

std::shared_ptr<qnhost::PatientDisplayDevice> ShellPatientDisplay() {
    return DisplayDevice();
}

namespace {

// The four scanned-code clients on one simulated service, and its WeChat refund endpoint on a
// loopback port when the administrator has given the endpoint its secrets.
std::shared_ptr<qnhost::NetPayGateway> RegisterNetPay(qnhost::HostApplication& app,
                                                      qnhost::HostConfig& config) {
    auto netpay = std::make_shared<qnhost::NetPayGateway>();
    if (config.NetPayAsksOperator())
        netpay->Operator = [](const qnhost::NetPayRequest& request) {
            qnhost::TellWindowOfPaymentCode(request);
            return qnhost::AskNetPayOperator(request);
        };
    for (const QString& name : qnhost::NetPayGateway::Services)
        app.RegisterProvider(name, QnRef<IQNExtention>(new qnhost::ServiceProvider(name, [name, netpay] {
                                 return QnRef<IQNUnknown>(new qnhost::NetPosClient(name, netpay));
                             })));
    const qnhost::WeChatRefundSecrets secrets{config.WeChatRefundValue(QStringLiteral("AppID")),
                                              config.WeChatRefundValue(QStringLiteral("MchID")),
                                              config.WeChatRefundValue(QStringLiteral("ApiKey")),
                                              config.WeChatRefundValue(QStringLiteral("SignKey"))};
    if (!secrets.signKey.isEmpty()) {
        bool ok = false;
        const int port = config.WeChatRefundValue(QStringLiteral("Port")).toInt(&ok);
        auto* server = new qnhost::WeChatRefundServer(netpay, secrets, QCoreApplication::instance());
        server->Listen(quint16(ok && port > 0 ? port : 18090));
    }
    return netpay;
}

} // namespace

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
    // The member consumption service behind the member card reader, one for the whole shell: its
    // training window asks the operator for each spend and for the cards paying for another.
    auto members = std::make_shared<qnhost::MemberDesk>();
    members->Operator = [](const qnhost::MemberSpendRequest& request) {
        return qnhost::AskMemberOperator(request);
    };
    members->PayForAnotherOperator = [iniPath](const QString& request) {
        return qnhost::AskPayForAnother(request, qnhost::TestCardFilePath(iniPath));
    };
    app.RegisterProvider(
        QStringLiteral("IQNIDCard"),
        QnRef<IQNExtention>(new ServiceProvider(QStringLiteral("IQNIDCard"), [iniPath, members] {
            const QString file = qnhost::TestCardFilePath(iniPath);
            auto* service = new qnhost::IdCardService(file, members);
            service->SetCardSource([file] { return qnhost::PickTestCard(file, QDate::currentDate()); });
            service->SetMemberCardSource([file] { return qnhost::PickMemberCard(file); });
            return QnRef<IQNUnknown>(service);
        })));
    // The health-card terminal's simulator: the clerk picks the card presented.
    app.RegisterProvider(QStringLiteral("IQNHealthCard"),
                         QnRef<IQNExtention>(new ServiceProvider(QStringLiteral("IQNHealthCard"), [iniPath] {
                             const QString file = qnhost::HealthCardFilePath(iniPath);
                             return QnRef<IQNUnknown>(new qnhost::HealthCardService(
                                 [file] { return qnhost::PickHealthCard(file); }));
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
    // Receipts and invoices: printed through the report service, as the settings direct; the
    // cashier picks a shared batch and gives the refund password in small dialogs.
    qnhost::ReceiptHooks receiptHooks;
    receiptHooks.print = [session, config, isAdministrator](const QString& code, int reportId,
                                                            const QString& variables, int mode,
                                                            QString& error) {
        qnhost::ReportService::Options options;
        options.target = config->PrintTarget();
        options.workFolder = config->WorkFolder();
        options.mayDesign = isAdministrator && isAdministrator();
        QnRef<qnhost::ReportService> report(new qnhost::ReportService(session.get(), options));
        bool loaded = false;
        report->Load(code, variables, {}, loaded);
        int answer = 0;
        if (loaded && mode == qnhost::ReceiptHooks::Preview)
            report->Preview(reportId, true, true, answer);
        else if (loaded && mode == qnhost::ReceiptHooks::Design)
            report->Design(reportId, answer);
        else if (loaded)
            report->Print(reportId, false, answer);
        if (answer != 1)
            report->GetLastError(error);
        return answer == 1;
    };
    receiptHooks.chooseBatch = [](const QList<qnhost::ReceiptBatch>& batches) -> std::optional<qint64> {
        QStringList items;
        for (const qnhost::ReceiptBatch& b : batches)
            items.append(QStringLiteral("%1 - %2  (下一号 %3)")
                             .arg(b.Number(b.first), b.Number(b.last), b.Number(b.next)));
        bool ok = false;
        const QString item = QInputDialog::getItem(nullptr, QStringLiteral("共用票据"),
                                                   QStringLiteral("请选择票据号段"), items, 0, false, &ok);
        if (!ok || !items.contains(item))
            return std::nullopt;
        return batches.at(items.indexOf(item)).id;
    };
    receiptHooks.askRefundPassword = []() -> std::optional<QString> {
        bool ok = false;
        const QString password =
            QInputDialog::getText(nullptr, QStringLiteral("退款密码"), QStringLiteral("请输入退款密码"),
                                  QLineEdit::Password, QString(), &ok);
        return ok ? std::optional<QString>(password) : std::nullopt;
    };
    app.RegisterPackage(QStringLiteral("QN.Rate"),
                        QnRef<IQNExtention>(new qnhost::RatePackage(session.get(), std::move(receiptHooks))));
    // The simulated network payment service behind the scanned-code clients and the payment
    // interface commands; its training window shows the code and asks the operator.
    std::shared_ptr<qnhost::NetPayGateway> netpay;
    if (config->NetPayEnabled())
        netpay = RegisterNetPay(app, *config);
    // The simulated command services, where the settings offer them; each keeps what it was sent.
    if (config->CommandsEnabled()) {
        for (const char* name :
             {"IQNCommonHttpCmd", "IQNCommandClient", "IQNPoorPeopleClient", "IQNBPQCInfoClient"}) {
            auto state = std::make_shared<qnhost::CommandServiceState>(
                QString::fromLatin1(name), config->CommandsAnswersFile(), config->CommandsJournalFile());
            if (netpay && QString::fromLatin1(name) == QLatin1String("IQNCommonHttpCmd"))
                state->payments = [netpay](int command, QString& text) {
                    return netpay->Command(command, text);
                };
            app.RegisterProvider(QString::fromLatin1(name),
                                 QnRef<IQNExtention>(new ServiceProvider(QString::fromLatin1(name), [state] {
                                     return QnRef<IQNUnknown>(new qnhost::CommandService(state));
                                 })));
        }
    }
    // The simulated patient display, one screen for the whole shell; each client object is a view
    // the package opens on it.
    DisplayDevice().reset();
    if (config->DisplayEnabled()) {
        auto display = std::make_shared<qnhost::PatientDisplayDevice>();
        DisplayDevice() = display;
        // This workstation's deposit bill drives the display: its registration view gets bit 256.
        try {
            qnhost::SetWorkstationViewBits(session->Db(), qnhost::ThisWorkstation().name,
                                           QStringLiteral("RegistrationView"), 256, true);
        } catch (const std::exception&) {
            // A database that refuses it leaves the display unused by the bill; the shell still runs.
        }
        app.RegisterProvider(
            QStringLiteral("IQNLEDClient"),
            QnRef<IQNExtention>(new ServiceProvider(QStringLiteral("IQNLEDClient"), [display] {
                return QnRef<IQNUnknown>(new qnhost::PatientDisplay(display));
            })));
    }
    // The simulated bank-card terminal, one device for the whole shell; its training window asks
    // the operator unless the settings say to approve everything.
    if (config->TerminalEnabled()) {
        auto terminal = std::make_shared<qnhost::PosDevice>(config->TerminalLedgerFile());
        if (config->TerminalAsksOperator())
            terminal->Operator = [](const qnhost::PosRequest& request) {
                return qnhost::AskPosOperator(request);
            };
        app.RegisterProvider(
            QStringLiteral("IQNPOSClient"),
            QnRef<IQNExtention>(new ServiceProvider(QStringLiteral("IQNPOSClient"), [terminal] {
                return QnRef<IQNUnknown>(new qnhost::PosTerminal(terminal));
            })));
    }
}

} // namespace quinel
