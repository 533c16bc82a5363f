// The patient display client and the command clients against the host's simulators: the views of
// the caller kinds, the messages' exact texts, a display that is off or refuses, a service that is
// missing or not ready.

#include "host/services/devices/commandservice.h"
#include "host/services/devices/patientdisplay.h"
#include "package/features/display/commandclients.h"
#include "package/features/display/commonled.h"
#include "tests/support/fakehost.h"
#include "tests/support/gatewayfixture.h"

namespace {

// Each test gets a fresh display device, but the host only sees it after ProvideDisplay registers
// it. A test that never calls ProvideDisplay therefore has no display service at all.
class CommonLedTest : public GatewayFixture {
protected:
    void SetUp() override {
        GatewayFixture::SetUp();
        // The device is shared with the PatientDisplay provider. Tests can set online, appMode or
        // failSends on it, then read Sent() and Screen() after the client has used it.
        device = std::make_shared<qnhost::PatientDisplayDevice>();
    }
    // Registers the display under "IQNLEDClient" and then attaches the host. A TCommonLED made
    // after this call finds the display; one made after a bare AttachHost stays offline.
    void ProvideDisplay() {
        state.Providers.insert(QStringLiteral("IQNLEDClient"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(new qnhost::PatientDisplay(device)))));
        AttachHost();
    }
    std::shared_ptr<qnhost::PatientDisplayDevice> device;
};

// Kinds 0 and 1 share the registration view. Kinds -1, 4 and 5 are outside the table, so ViewName
// throws a std::exception, and its text is checked.
TEST_F(CommonLedTest, EachCallerKindHasItsView) {
    const std::pair<int, const char*> views[] = {
        {0, "RegistrationView"}, {1, "RegistrationView"}, {2, "ClinicalView"}, {3, "DSView"}};
    for (const auto& [kind, view] : views)
        EXPECT_EQ(TCommonLED::ViewName(kind), QString::fromLatin1(view)) << kind;
    for (int kind : {-1, 4, 5}) {
        try {
            TCommonLED::ViewName(kind);
            ADD_FAILURE() << kind;
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("无效的调用者ID."));
        }
    }
}

// The device's appMode "7" comes back from AppModeOption, while Mode stays 1 for kind 1. Opening
// sends exactly one OnLine message with AppMode="1", and the client is not active yet.
TEST_F(CommonLedTest, AnOpenedDisplayIsOnlineAndToldSo) {
    ProvideDisplay();
    device->appMode = QStringLiteral("7");
    TCommonLED led(1);
    EXPECT_TRUE(led.Online());
    EXPECT_FALSE(led.IsActive());
    EXPECT_EQ(led.Mode(), 1);
    EXPECT_EQ(led.AppModeOption(), QStringLiteral("7"));
    ASSERT_EQ(device->Sent().size(), 1);
    EXPECT_EQ(
        device->Sent()[0],
        QStringLiteral(
            "<Send Command=\"OnLine\" Event=\"0\" AppMode=\"1\" Status=\"0\" ShowQRCode=\"0\"></Send>"));
}

// Kind 4 names no view: the client stays offline and sends nothing, and creating it raises nothing.
TEST_F(CommonLedTest, AClientOfKindFourStaysOffline) {
    ProvideDisplay();
    // Kind 4 names no view, yet constructing the client must not throw. Activate then leaves it
    // inactive, and Display answers false.
    TCommonLED led(4);
    EXPECT_FALSE(led.Online());
    led.Activate();
    EXPECT_FALSE(led.IsActive());
    EXPECT_FALSE(led.Display(3, QString(), 0, 0));
    EXPECT_TRUE(device->Sent().isEmpty());
}

// After Activate, Display with event 3, empty text, status 0 and no QR code gives this exact
// message. Note that it carries AppMode="5", not the kind's 1.
TEST_F(CommonLedTest, DisplayEventThreeOnAnActiveClientIsExact) {
    ProvideDisplay();
    TCommonLED led(1);
    led.Activate();
    EXPECT_TRUE(led.IsActive());
    EXPECT_TRUE(led.Display(3, QString(), 0, 0));
    EXPECT_EQ(
        device->Sent().last(),
        QStringLiteral(
            "<Send Command=\"Display\" Event=\"3\" AppMode=\"5\" Status=\"0\" ShowQRCode=\"0\"></Send>"));
}

// Whatever is wrong with the display, the desk goes on: offline, nothing sent, nothing raised.
TEST_F(CommonLedTest, AMissingOrSwitchedOffDisplayLeavesTheClientOffline) {
    // There is no provider here. The client in the inner block is offline and SendText answers
    // false. The block ends that client before ProvideDisplay attaches a display.
    AttachHost(); // no display service at all
    {
        TCommonLED led(1);
        EXPECT_FALSE(led.Online());
        EXPECT_FALSE(led.SendText(QStringLiteral("<Send/>")));
    }
    ProvideDisplay();
    // The service is present but the device is off. The client is offline, Activate leaves no
    // trace, and Display answers false without any message reaching the device.
    device->online = false;
    TCommonLED led(1);
    EXPECT_FALSE(led.Online());
    led.Activate();
    EXPECT_FALSE(led.Display(103, QString(), 2, 0));
    EXPECT_TRUE(device->Sent().isEmpty());
}

// A send the display refuses is answered false and changes nothing on its screen.
TEST_F(CommonLedTest, ASendThatFailsIsReportedFalse) {
    ProvideDisplay();
    TCommonLED led(1);
    led.Activate();
    // Setting failSends to 1 makes the device refuse one send. The first SendText answers false
    // and leaves the screen unshown; the identical second one succeeds and puts the name on the
    // screen.
    device->failSends = 1;
    const QString message =
        QStringLiteral("<Send Command=\"Display\" Event=\"103\" AppMode=\"2\" Status=\"0\" "
                       "ShowQRCode=\"0\"><PatientInfo><姓名>王建国</姓名></PatientInfo></Send>");
    EXPECT_FALSE(led.SendText(message));
    EXPECT_FALSE(device->Screen().shown);
    EXPECT_TRUE(led.SendText(message));
    EXPECT_EQ(device->Screen().name, QStringLiteral("王建国"));
}

TEST_F(CommonLedTest, ReleasingTheClientSaysLeave) {
    ProvideDisplay();
    {
        TCommonLED led(2);
        led.Activate();
        led.SendText(
            QStringLiteral("<Send Command=\"Display\" Event=\"1\" AppMode=\"2\" Status=\"0\" "
                           "ShowQRCode=\"0\"><PatientInfo><姓名>王建国</姓名></PatientInfo></Send>"));
        EXPECT_TRUE(device->Screen().shown);
    }
    EXPECT_EQ(device->Sent().last(),
              QStringLiteral(
                  "<Send Command=\"Leave\" Event=\"0\" AppMode=\"5\" Status=\"0\" ShowQRCode=\"0\"></Send>"));
    EXPECT_FALSE(device->Screen().shown);
}

class CommandClientsTest : public GatewayFixture {
protected:
    // Registers a command service under its interface name; call this before AttachHost. The
    // returned state lets the test set ready and read back the commands that were sent.
    std::shared_ptr<qnhost::CommandServiceState> Provide(const char* name) {
        auto service =
            std::make_shared<qnhost::CommandServiceState>(QString::fromLatin1(name), QString(), QString());
        state.Providers.insert(QString::fromLatin1(name),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(new qnhost::CommandService(service)))));
        return service;
    }
};

// A service that reported not ready when the client was made is not asked: the answer is 0.
TEST_F(CommandClientsTest, AClientNotReadyAnswersZeroWithoutAskingItsService) {
    auto service = Provide("IQNCommandClient");
    // The service reports not ready when the client is created. Execute then answers 0, leaves the
    // text untouched and sends nothing to the service.
    service->ready = false;
    AttachHost();
    TCommandInterface* client = GetCommandClient();
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(client->Ready());
    QString text = QStringLiteral("type=1\r\nVAA01=5\r\nVAE01=7");
    EXPECT_EQ(client->Execute(3, text), 0);
    EXPECT_EQ(text, QStringLiteral("type=1\r\nVAA01=5\r\nVAE01=7"));
    EXPECT_TRUE(service->Sent().isEmpty());
}

TEST_F(CommandClientsTest, QualityControlKeepsItsRequestApartFromTheReply) {
    auto service = Provide("IQNBPQCInfoClient");
    AttachHost();
    TQNBusinessProcessesQualityControl* client = GetBPQCClient();
    ASSERT_NE(client, nullptr);
    const QString request = QStringLiteral("VAA01=5\r\nVAE01=7");
    QString reply;
    // Execute takes the request as const and writes the answer into a separate reply. The service
    // records command 12 with the unchanged request text.
    EXPECT_GT(client->Execute(12, request, reply), 0);
    EXPECT_EQ(request, QStringLiteral("VAA01=5\r\nVAE01=7"));
    ASSERT_EQ(service->Sent().size(), 1);
    EXPECT_EQ(service->Sent()[0].command, 12);
    EXPECT_EQ(service->Sent()[0].text, request);
    EXPECT_EQ(GetBPQCClient(), client); // one for the process
}

// Without a provider each factory answers null and logs the failure once under its category.
TEST_F(CommandClientsTest, AMissingServiceIsLoggedUnderItsCategoryAndYieldsNull) {
    // GetHttpCmdClient is asked for twice, yet the log holds four entries at level 0, one per
    // category. A repeated failure for the same service is therefore not logged again.
    AttachHost();
    EXPECT_EQ(GetHttpCmdClient(), nullptr);
    EXPECT_EQ(GetCommandClient(), nullptr);
    EXPECT_EQ(GetPoorPeopleClient(), nullptr);
    EXPECT_EQ(GetBPQCClient(), nullptr);
    EXPECT_EQ(GetHttpCmdClient(), nullptr);
    QStringList categories;
    for (const fakehost::LogEntry& entry : state.LogOf(QStringLiteral("Create"))) {
        EXPECT_EQ(entry.Level, 0);
        categories.append(entry.Category);
    }
    EXPECT_EQ(categories, (QStringList{QStringLiteral("QNCommHttpCMD"), QStringLiteral("QNCommand"),
                                       QStringLiteral("QNPoorPeople"), QStringLiteral("QNBPQCInfoCmd")}));
}

} // namespace
