// The deposit bill's patient display: the documents it sends (against their golden files), the
// workstation's display mode read on both backends, and the life of the display with the bill.

#include "host/services/devices/patientdisplay.h"
#include "package/core/qnapplication.h"
#include "package/features/display/billdisplay.h"
#include "package/features/display/commonled.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/fakehost.h"
#include "tests/support/golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const TBillDisplayInfo kPatient{QStringLiteral("1101"), QStringLiteral("王建国"), QStringLiteral("48岁"),
                                QStringLiteral("自费"), QString()};

TBillDisplayInfo WithAmount(TBillDisplayInfo info, const char* amount) {
    info.Amount = QString::fromUtf8(amount);
    return info;
}

// The documents as kept (QN_UPDATE_GOLDEN=1 writes them anew after a deliberate change).
TEST(BillDisplayDocumentTest, TheDocumentsAreAsKept) {
    TBillDisplayInfo escaped = WithAmount(kPatient, "200");
    escaped.Name = QStringLiteral("李<小>&燕");
    const struct {
        const char* file;
        TBillDisplayInfo info;
        int event, status, qrCode;
    } cases[] = {
        {"patient-picked.xml", kPatient, 1, 0, 0},
        // The typed text, not the money rounded: "1000.50" stays as it was typed.
        {"amount-typed.xml", WithAmount(kPatient, "1000.50"), 103, 2, 0},
        {"collecting.xml", WithAmount(kPatient, "3000"), 106, 0, 0},
        {"wechat-code.xml", WithAmount(kPatient, "3000"), 103, 0, 1},
        {"alipay-code.xml", WithAmount(kPatient, "3000"), 103, 0, 2},
        {"name-escaped.xml", escaped, 103, 2, 0},
    };
    for (const auto& c : cases) {
        const QString xml = BillDisplayDocument(c.info, c.event, c.status, c.qrCode);
        ExpectGolden(QStringLiteral("display/") + QLatin1String(c.file), xml + u'\n');
    }
}

TEST(BillDisplayModeTest, OnlyTheLastTenBinaryDigitsCount) {
    const struct {
        qint64 mode;
        int bit;
        bool set;
    } cases[] = {
        {256, 8, true}, {255, 8, false}, {1280, 8, true}, {1024, 8, false},  {0, 8, false},
        {511, 8, true}, {512, 9, true},  {1, 0, true},    {1024, 10, false}, {-256, 8, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayModeHasBit(c.mode, c.bit), c.set) << c.mode << " bit " << c.bit;
}

class BillDisplayTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_SOURCE_DIR "/database/scripts");
        device = std::make_shared<qnhost::PatientDisplayDevice>();
        state.Providers.insert(QStringLiteral("IQNLEDClient"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(new qnhost::PatientDisplay(device)))));
    }
    // The fake host's workstation is "TEST-WS".
    void SetMode(const QString& host, const QString& view, int mode) {
        dm->MainConnection().Run(
            QStringLiteral("INSERT INTO Sys_WorkstationViews(HostName, ViewName, AppMode) VALUES(?, ?, ?)"),
            {host, view, mode});
    }
    std::shared_ptr<qnhost::PatientDisplayDevice> device;
};

TEST_P(BillDisplayTest, TheWorkstationsModeDecides) {
    EXPECT_FALSE(HasDisplayMode(QStringLiteral("RegistrationView"), 8)); // no row
    SetMode(QStringLiteral("TEST-WS"), QStringLiteral("RegistrationView"), 1280);
    SetMode(QStringLiteral("TEST-WS"), QStringLiteral("ClinicalView"), 255);
    SetMode(QStringLiteral("OTHER-WS"), QStringLiteral("DSView"), 256);
    EXPECT_TRUE(HasDisplayMode(QStringLiteral("RegistrationView"), 8));
    EXPECT_FALSE(HasDisplayMode(QStringLiteral("ClinicalView"), 8));
    EXPECT_FALSE(HasDisplayMode(QStringLiteral("DSView"), 8)); // another workstation's
    // A view name with a quote is a text, not part of the statement.
    EXPECT_FALSE(HasDisplayMode(QStringLiteral("x' OR '1'='1"), 8));
}

// Not enabled for the workstation: the display is not even opened.
TEST_P(BillDisplayTest, ABillOfAWorkstationWithoutTheModeSendsNothing) {
    SetMode(QStringLiteral("TEST-WS"), QStringLiteral("RegistrationView"), 255);
    TBillDisplay display;
    display.Shown();
    display.Activated();
    EXPECT_FALSE(display.Enabled());
    EXPECT_FALSE(display.ShowPatient(kPatient));
    EXPECT_FALSE(display.Show(WithAmount(kPatient, "100"), 103, 2, 0));
    display.Closed();
    EXPECT_TRUE(device->Sent().isEmpty());
}

// Enabled: "OnLine" when shown; the patient whenever online; the other updates only while
// active; on closing "Leave" and the empty event 3. The last document is kept in the work folder.
TEST_P(BillDisplayTest, TheBillDrivesTheDisplayWhileActive) {
    SetMode(QStringLiteral("TEST-WS"), QStringLiteral("RegistrationView"), 256);
    TBillDisplay display;
    display.Shown();
    ASSERT_TRUE(display.Enabled());
    ASSERT_NE(display.Client(), nullptr);
    EXPECT_TRUE(display.ShowPatient(kPatient)); // online, not yet active
    EXPECT_FALSE(display.Show(WithAmount(kPatient, "100"), 103, 2, 0));
    display.Activated();
    EXPECT_TRUE(display.Show(WithAmount(kPatient, "100"), 103, 2, 0));
    EXPECT_EQ(device->Screen().amount, QStringLiteral("100"));
    QFile kept(QDir(QnApplication().GetPathInfo().WorkFolder).filePath(QStringLiteral("PrePayLed.xml")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), BillDisplayDocument(WithAmount(kPatient, "100"), 103, 2, 0));
    display.Closed();
    const QStringList sent = device->Sent();
    ASSERT_EQ(sent.size(), 5);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("<Send Command=\"OnLine\"")));
    EXPECT_EQ(sent[1], BillDisplayDocument(kPatient, 1, 0, 0));
    EXPECT_EQ(sent[2], BillDisplayDocument(WithAmount(kPatient, "100"), 103, 2, 0));
    EXPECT_EQ(sent[3], TCommonLED::Message(QStringLiteral("Leave"), 0, 5, 0, 0, QString()));
    EXPECT_EQ(sent[4], TCommonLED::Message(QStringLiteral("Display"), 3, 5, 0, 0, QString()));
    EXPECT_FALSE(device->Screen().shown);

    // The next bill finds the process's display and tells it again that the desk is there.
    TBillDisplay next;
    next.Shown();
    EXPECT_EQ(next.Client(), display.Client());
    EXPECT_TRUE(device->Sent().last().startsWith(QStringLiteral("<Send Command=\"OnLine\"")));
}

QN_DB_TEST_SUITE(BillDisplayTest);

} // namespace
