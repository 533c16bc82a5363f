// The simulated patient display and its window: a message from the bill shows the patient and the
// amount, a payment code is drawn from libqrencode's modules for its text, "Leave" clears the
// screen, and the faults a test injects (off, sends failing) keep the screen as it was.

#include "host/api/qnref.h"
#include "host/services/devices/patientdisplay.h"
#include "host/services/dialogs/netpayoperatordialog.h"
#include "host/services/dialogs/patientdisplaywindow.h"
#include "host/services/dialogs/qrmatrix.h"

#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <qrencode.h>

namespace {

QString Bill(int qrCode, const char* amount = "3000") {
    return QStringLiteral(
               "<Send Command=\"Display\" Event=\"103\" AppMode=\"2\" Status=\"0\" ShowQRCode=\"%1\">"
               "<PatientInfo><住院号>1101</住院号><姓名>王建国</姓名><年龄>48岁</年龄><费别>自费</费别>"
               "<基本账户>%2</基本账户><合计>%2</合计><应付>%2</应付><实收>%2</实收></PatientInfo>"
               "<Rate><基本账户>%2</基本账户></Rate></Send>")
        .arg(qrCode)
        .arg(QString::fromUtf8(amount));
}

const QString kLeave =
    QStringLiteral("<Send Command=\"Leave\" Event=\"0\" AppMode=\"5\" Status=\"0\" ShowQRCode=\"0\"></Send>");

// The modules straight from libqrencode, for comparing with what the window draws.
std::vector<bool> LibraryModules(const QString& text, int& width) {
    const QByteArray data = text.toUtf8();
    QRcode* code = QRcode_encodeData(
        int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0, QR_ECLEVEL_M);
    std::vector<bool> modules;
    width = code ? code->width : 0;
    for (int i = 0; code && i < code->width * code->width; ++i)
        modules.push_back(code->data[i] & 1);
    QRcode_free(code);
    return modules;
}

TEST(PatientDisplayWindowTest, ABillsMessageShowsThePatientTheAmountAndThePaymentCode) {
    auto device = std::make_shared<qnhost::PatientDisplayDevice>();
    qnhost::PatientDisplayWindow window(device);
    EXPECT_TRUE(window.NameText().isEmpty());
    EXPECT_EQ(window.Code().width, 0);

    ASSERT_EQ(device->Receive(Bill(1, "1000.50")), 1);
    EXPECT_EQ(window.NameText(), QStringLiteral("王建国"));
    EXPECT_TRUE(window.AmountText().contains(QStringLiteral("1000.50"))) << window.AmountText().toStdString();
    EXPECT_TRUE(window.DetailText().contains(QStringLiteral("1101")));

    const QString text = device->Screen().PaymentCodeText();
    EXPECT_TRUE(text.contains(QStringLiteral("WXPAY")));
    EXPECT_TRUE(text.contains(QStringLiteral("1000.50")));
    int width = 0;
    const std::vector<bool> expected = LibraryModules(text, width);
    ASSERT_GT(width, 0);
    ASSERT_EQ(window.Code().width, width);
    EXPECT_EQ(std::vector<bool>(window.Code().modules.begin(), window.Code().modules.end()), expected);

    // The picture holds dark modules where the code is drawn.
    window.resize(800, 420);
    const QImage picture = window.grab().toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            dark += qGray(picture.pixel(x, y)) < 40 ? 1 : 0;
    EXPECT_GT(dark, 100);

    // Alipay's code is another text; none asked, none drawn.
    ASSERT_EQ(device->Receive(Bill(2)), 1);
    EXPECT_TRUE(device->Screen().PaymentCodeText().contains(QStringLiteral("ALIPAY")));
    EXPECT_EQ(window.Code(), qnhost::QrMatrix::Encode(device->Screen().PaymentCodeText()));
    ASSERT_EQ(device->Receive(Bill(0)), 1);
    EXPECT_EQ(window.Code().width, 0);
    EXPECT_EQ(window.NameText(), QStringLiteral("王建国"));
}

// The operator window's picture of a code: its modules in black, scaled, inside a white quiet zone.
TEST(QrMatrixTest, ThePictureHoldsTheModulesInsideTheQuietZone) {
    const qnhost::QrMatrix code = qnhost::QrMatrix::Encode(QStringLiteral("weixin://wxpay/bizpayurl?pr=No1"));
    ASSERT_GT(code.width, 0);
    const QImage picture = code.Image(3);
    ASSERT_EQ(picture.width(), (code.width + 8) * 3);
    for (int y = 0; y < code.width; ++y)
        for (int x = 0; x < code.width; ++x)
            ASSERT_EQ(picture.pixelColor((x + 4) * 3 + 1, (y + 4) * 3 + 1) == Qt::black, code.Dark(x, y));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_TRUE(qnhost::QrMatrix().Image(3).isNull());
}

// A scan order tells the window named in its request that its code is shown (the bill then shows it
// on the patient's display); a payment code order, or a window that is gone, is told nothing.
TEST(NetPayOperatorTest, AScanOrderTellsItsWindowThatTheCodeIsShown) {
    struct Bill : QWidget {
        QList<int> told;
        bool event(QEvent* e) override {
            if (e->type() >= QEvent::User)
                told << int(e->type());
            return QWidget::event(e);
        }
    } bill;
    const auto order = [&](const char* service, quint64 window) {
        qnhost::NetPayRequest request;
        request.service = QString::fromLatin1(service);
        request.text = QStringLiteral("HWND=%1\r\nBillNo=No1\r\nAmount=500").arg(window);
        qnhost::TellWindowOfPaymentCode(request);
    };
    const quint64 handle = quint64(bill.winId());
    order("IQNNetPOSWeChat", handle);
    order("IQNNetPOSAliPay", handle);
    order("IQNNetPOSWechatMPay", handle);
    order("IQNNetPOSWeChat", handle + 12345);
    EXPECT_EQ(bill.told, (QList<int>{qnhost::kWeChatCodeShown, qnhost::kAlipayCodeShown}));
}

TEST(PatientDisplayWindowTest, LeaveClearsTheScreen) {
    auto device = std::make_shared<qnhost::PatientDisplayDevice>();
    qnhost::PatientDisplayWindow window(device);
    device->Receive(Bill(1));
    ASSERT_EQ(device->Receive(kLeave), 1);
    EXPECT_FALSE(device->Screen().shown);
    EXPECT_TRUE(window.NameText().isEmpty());
    EXPECT_TRUE(window.AmountText().isEmpty());
    EXPECT_EQ(window.Code().width, 0);
    EXPECT_EQ(device->Sent().size(), 2);
}

// A display that is off refuses to open; sends that fail are answered 0 and leave the screen.
TEST(PatientDisplayWindowTest, InjectedFaultsKeepTheScreenAsItWas) {
    auto device = std::make_shared<qnhost::PatientDisplayDevice>();
    QnRef<qnhost::PatientDisplay> client(new qnhost::PatientDisplay(device));
    EXPECT_FALSE(qn::Succeeded(client->SelectView(QStringLiteral("NoSuchView"))));
    ASSERT_TRUE(qn::Succeeded(client->SelectView(QStringLiteral("RegistrationView"))));
    device->online = false;
    bool opened = true;
    client->Open(opened);
    int state = 1;
    client->State(state);
    EXPECT_FALSE(opened);
    EXPECT_EQ(state, 0);
    int result = 1;
    client->Send(Bill(1), result);
    EXPECT_EQ(result, 0);

    device->online = true;
    client->Open(opened);
    EXPECT_TRUE(opened);
    device->failSends = 1;
    client->Send(Bill(1), result);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(device->Screen().shown);
    client->Send(Bill(1), result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(device->Screen().shown);
    client->Send(QStringLiteral("not a message"), result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(device->Screen().shown);
    EXPECT_EQ(device->Sent().size(), 3); // the closed display's message never reached it
}

} // namespace
