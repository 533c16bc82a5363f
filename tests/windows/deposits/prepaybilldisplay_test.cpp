// The deposit bill and the patient display at the cashier's desk, through function 30401: the
// patient picked, the amount typed, the collection, a payment code and the closing reach the
// simulated display as the desk's updates; a workstation without the display mode sends nothing,
// and a display that is off or refuses never stops a collection.

#include "host/services/devices/patientdisplay.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/features/display/billdisplay.h"
#include "package/plugin/casepackage.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// A message as the display got it: its command and event, and the amount due it shows.
struct Seen {
    QString command;
    int event = 0;
    int status = 0;
    int qrCode = 0;
    QString name;
    QString amount;
};

Seen Read(const QString& text) {
    Seen seen;
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement())
        return seen;
    seen.command = xml.attributes().value(QLatin1String("Command")).toString();
    seen.event = xml.attributes().value(QLatin1String("Event")).toInt();
    seen.status = xml.attributes().value(QLatin1String("Status")).toInt();
    seen.qrCode = xml.attributes().value(QLatin1String("ShowQRCode")).toInt();
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QStringLiteral("姓名"))
            seen.name = xml.readElementText();
        else if (xml.name() == QStringLiteral("应付"))
            seen.amount = xml.readElementText();
    }
    return seen;
}

class PrepayBillDisplayTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        display = std::make_shared<qnhost::PatientDisplayDevice>();
        state.Providers.insert(QStringLiteral("IQNLEDClient"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(new qnhost::PatientDisplay(display)))));
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
    }
    // The desk's workstation (the fake host's "TEST-WS") with its registration view's mode.
    void SetMode(int mode) {
        dm->MainConnection().Run(
            QStringLiteral("INSERT INTO Sys_WorkstationViews(HostName, ViewName, AppMode) "
                           "VALUES('TEST-WS', 'RegistrationView', ?)"),
            {mode});
    }
    // The cashier picks stay 1, types 1000 and collects it; the WeChat and then the Alipay code are
    // asked for; the cashier closes.
    void CollectAndClose() {
        QTimer::singleShot(0, [this] {
            auto* window = qobject_cast<Tfrm_QNpatient_VALYj_Edit*>(
                CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_QNpatient_VALYj_Edit")));
            if (!window)
                return;
            picker->QueuePick({{"VAA01", 1}, {"VAE01", 1}});
            window->PickPatient();
            window->AmountEdit()->setText(QStringLiteral("1000"));
            emit window->AmountEdit()->editingFinished();
            AnswerNextBox(qn::mrOk, texts);
            EXPECT_TRUE(window->Confirm());
            window->AmountEdit()->setText(QStringLiteral("200"));
            QEvent code(QEvent::Type(Tfrm_QNpatient_VALYj_Edit::WeChatCodeEvent));
            QCoreApplication::sendEvent(window, &code);
            QEvent alipay(QEvent::Type(Tfrm_QNpatient_VALYj_Edit::AlipayCodeEvent));
            QCoreApplication::sendEvent(window, &alipay);
            AnswerNextBox(qn::mrYes, texts); // leave the next bill unsaved
            window->SetModalResult(qn::mrCancel);
        });
        QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
        Execute(30401, 0, data);
    }
    int Deposits() {
        return dm->MainConnection().Run(QStringLiteral("SELECT COUNT(*) FROM VBL1")).Value(0, 0).toInt();
    }

    std::shared_ptr<qnhost::PatientDisplayDevice> display;
    QnRef<fakehost::FakeDataPicker> picker;
};

TEST_P(PrepayBillDisplayTest, CollectingADepositShowsItOnTheDisplay) {
    SetMode(256);
    CollectAndClose();
    EXPECT_EQ(texts.value(0), QStringLiteral("操作成功."));
    EXPECT_EQ(Deposits(), 1);
    const QString name = dm->MainConnection()
                             .Run(QStringLiteral("SELECT VAA05 FROM VAA1 WHERE VAA01 = 1"))
                             .Value(0, 0)
                             .toString();

    QList<Seen> seen;
    for (const QString& text : display->Sent())
        seen.append(Read(text));
    const QString all = display->Sent().join(u'\n');
    // The updates in their order; the amount is shown again whenever the cashier leaves it (the
    // message box of the collection takes the focus), which may come between them.
    const auto next = [&](qsizetype from, const std::function<bool(const Seen&)>& is) {
        for (qsizetype i = from; i < seen.size(); ++i)
            if (is(seen[i]))
                return i;
        return qsizetype(-1);
    };
    ASSERT_GE(seen.size(), 7) << all.toStdString();
    EXPECT_EQ(seen[0].command, QStringLiteral("OnLine"));
    EXPECT_EQ(std::tie(seen[1].command, seen[1].event, seen[1].status),
              std::tuple(QStringLiteral("Display"), 1, 0));
    EXPECT_EQ(seen[1].name, name);
    const qsizetype typed = next(2, [](const Seen& s) {
        return s.event == 103 && s.status == 2 && s.amount == QLatin1String("1000");
    });
    const qsizetype collecting = next(typed + 1, [](const Seen& s) {
        return s.event == 106 && s.status == 0 && s.amount == QLatin1String("1000");
    });
    const qsizetype code = next(collecting + 1, [](const Seen& s) {
        return s.event == 103 && s.status == 0 && s.qrCode == 1 && s.amount == QLatin1String("200");
    });
    EXPECT_EQ(typed, 2) << all.toStdString();
    EXPECT_GT(collecting, typed) << all.toStdString();
    EXPECT_GT(code, collecting) << all.toStdString();
    EXPECT_EQ(code, seen.size() - 4) << all.toStdString();
    EXPECT_EQ(std::tie(seen[code + 1].event, seen[code + 1].qrCode), std::tuple(103, 2));
    EXPECT_EQ(seen[seen.size() - 2].command, QStringLiteral("Leave"));
    EXPECT_EQ(display->Sent().last(),
              QStringLiteral("<Send Command=\"Display\" Event=\"3\" AppMode=\"5\" Status=\"0\" "
                             "ShowQRCode=\"0\"></Send>"));
    EXPECT_FALSE(display->Screen().shown);
}

// Without bit 256 in the workstation's mode the bill leaves the display alone.
TEST_P(PrepayBillDisplayTest, AWorkstationWithoutTheDisplayModeSendsNothing) {
    SetMode(255);
    CollectAndClose();
    EXPECT_EQ(texts.value(0), QStringLiteral("操作成功."));
    EXPECT_EQ(Deposits(), 1);
    EXPECT_TRUE(display->Sent().isEmpty());
}

// A display that is off, or one that refuses every message, never stops the money being taken.
TEST_P(PrepayBillDisplayTest, ADisplayOffOrRefusingDoesNotStopTheCollection) {
    SetMode(256);
    display->online = false;
    CollectAndClose();
    EXPECT_EQ(texts.value(0), QStringLiteral("操作成功."));
    EXPECT_EQ(Deposits(), 1);
    EXPECT_TRUE(display->Sent().isEmpty());
}

TEST_P(PrepayBillDisplayTest, ADisplayRefusingEverySendDoesNotStopTheCollection) {
    SetMode(256);
    display->failSends = 100;
    CollectAndClose();
    EXPECT_EQ(texts.value(0), QStringLiteral("操作成功."));
    EXPECT_EQ(Deposits(), 1);
    EXPECT_FALSE(display->Sent().isEmpty());
    EXPECT_FALSE(display->Screen().shown);
}

QN_DB_TEST_SUITE(PrepayBillDisplayTest);

} // namespace
