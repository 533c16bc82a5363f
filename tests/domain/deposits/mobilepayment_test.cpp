// Deposits paid through the network payment services, on both backends: each scanned kind and a
// payment command paid and booked once through the simulated service; every fault of the service
// (answer lost after payment, answered twice, another order, another amount, no amount, no answer,
// the patient still paying) leaves the payment open or closed but never booked without a matching
// confirmation, nor charged or booked twice; a desk that stops after the payment books it once
// later; a WeChat scan deposit given back through the refund endpoint, signed by the host, once;
// and no secret in the log or the database.
#include "host/services/devices/commandservice.h"
#include "host/services/devices/netposclient.h"
#include "host/services/devices/wechatrefundserver.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/features/deposits/commonnetpos.h"
#include "package/features/deposits/mobilecollect.h"
#include "package/features/deposits/mobilepayment.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/prepayrefund.h"
#include "tests/domain/deposits/depositfixture.h"

namespace {

const char* const kApiKey = "ApiKey-7f3a9c";
const char* const kSignKey = "SignText-1234"; // 13 characters, the host's setting only

class MobilePayTest : public DepositDeskTest {
protected:
    void SetUp() override {
        DepositDeskTest::SetUp();
        gateway = std::make_shared<qnhost::NetPayGateway>();
        for (const QString& name : qnhost::NetPayGateway::Services)
            state.Providers.insert(name, QnRef<IQNExtention>(new fakehost::FakeProvider(
                                             QnRef<IQNUnknown>(new qnhost::NetPosClient(name, gateway)))));
        commands = std::make_shared<qnhost::CommandServiceState>(QStringLiteral("IQNCommonHttpCmd"),
                                                                 QString(), QString());
        commands->payments = [this](int command, QString& text) { return gateway->Command(command, text); };
        state.Providers.insert(QStringLiteral("IQNCommonHttpCmd"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(new qnhost::CommandService(commands)))));
        state.Parameters.insert({100, 103010, 312, 1}, QStringLiteral("其他,1;接口支付,5001"));
        server = std::make_unique<qnhost::WeChatRefundServer>(
            gateway,
            qnhost::WeChatRefundSecrets{QStringLiteral("wx-app"), QStringLiteral("mch-1"),
                                        QString::fromLatin1(kApiKey), QString::fromLatin1(kSignKey)});
        ASSERT_TRUE(server->Listen());
        state.Parameters.insert({7100, 7101001, 9, 1}, server->Url());
        state.Parameters.insert({7100, 7101001, 1, 1}, QStringLiteral("wx-app"));
        state.Parameters.insert({7100, 7101001, 2, 1}, QStringLiteral("mch-1"));
        state.Parameters.insert({7100, 7101001, 3, 1}, QString::fromLatin1(kApiKey));
        state.ConfigValues.insert(QStringLiteral("WeChatRefund.SignKey"), QString::fromLatin1(kSignKey));
        TCommonNetPos::Release();
    }
    void TearDown() override {
        TCommonNetPos::Release();
        server.reset();
        DepositDeskTest::TearDown();
    }
    std::unique_ptr<TPrepayBill> Bill() {
        auto bill = std::make_unique<TPrepayBill>();
        bill->Create(QNUserInfo::EmpId(), false);
        bill->ApplyParams(TPrepayBillParams::FromText(QStringLiteral("VAA01=1\r\nVAA07=1")));
        bill->WorkFrom = 0;
        bill->Rights().Refund = true;
        bill->LoadForMode();
        return bill;
    }
    TBillEntry Entry(TPrepayBill& bill, const QString& method, const char* amount = "300.5") {
        bill.SetMethod(method);
        return {QString(), bill.PatientName(), QString::fromLatin1(amount), method};
    }
    // Pays and saves; the deposit's id, or 0 with the reason in error.
    qint64 Collect(TPrepayBill& bill, const QString& method, const char* amount, QString& error) {
        const TBillEntry entry = Entry(bill, method, amount);
        try {
            PayBillByNetwork(bill, entry, 4242);
            return bill.Save(entry);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
            return 0;
        }
    }
    int Count(const QString& sql) { return Scalar(sql).toInt(); }
    int Deposits() { return Count(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 0")); }
    int PayRequests() const {
        int n = 0;
        for (const QString& r : gateway->Requests())
            n += r.contains(QLatin1String(":1:")) || r.contains(QLatin1String("ATYPE=1")) ? 1 : 0;
        return n;
    }
    TNetPayIntent Last() {
        return TMobilePayment::Read(Scalar(QStringLiteral("SELECT MAX(FHP01) FROM FHP1")).toLongLong());
    }

    std::shared_ptr<qnhost::NetPayGateway> gateway;
    std::shared_ptr<qnhost::CommandServiceState> commands;
    std::unique_ptr<qnhost::WeChatRefundServer> server;
};

TEST_P(MobilePayTest, EachKindPaysOnceAndIsBookedWithTheServicesNumber) {
    const char* methods[] = {"微信", "支付宝", "微信付款码", "支付宝付款码", "接口支付"};
    qn::Money total;
    for (const char* name : methods) {
        const QString method = QString::fromUtf8(name);
        std::unique_ptr<TPrepayBill> bill = Bill();
        QString error;
        const qint64 id = Collect(*bill, method, "120.35", error);
        ASSERT_GT(id, 0) << name << " " << error.toStdString();
        total += qn::Money::Parse(QStringLiteral("120.35")).value();
        const TNetPayIntent paid = Last();
        EXPECT_EQ(paid.State, netpay::Booked) << name;
        EXPECT_EQ(paid.DepositId, id);
        EXPECT_EQ(paid.MethodName, method);
        EXPECT_FALSE(paid.Number.isEmpty());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL11 FROM VBL1 WHERE VBL01 = ?"), {id}).toString(),
                  paid.Number);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL13 FROM VBL1 WHERE VBL01 = ?"), {id}).value<qn::Money>(),
                  qn::Money::Parse(QStringLiteral("120.35")).value());
    }
    EXPECT_EQ(gateway->Held(), total);
    EXPECT_EQ(gateway->Payments(), 5);
    EXPECT_EQ(Deposits(), 5);
    // The scanning clients are given the bill's window; the payment-code ones are not.
    EXPECT_TRUE(gateway->Requests().at(0).contains(QLatin1String("HWND=4242")));
    EXPECT_FALSE(gateway->Requests()
                     .filter(QStringLiteral("IQNNetPOSWechatMPay:1:"))
                     .first()
                     .contains(QLatin1String("HWND=")));
    // The command's call is logged with its id and request.
    bool logged = false;
    for (const fakehost::LogEntry& e : state.Log)
        logged = logged || (e.Category == QStringLiteral("支付方式接口调用") &&
                            e.Detail.startsWith(QStringLiteral("命令ID:5001,Data:")));
    EXPECT_TRUE(logged);
}

// What the service does, what the first try answers, and what the payment is afterwards; the
// cashier's second try (after the service is asked) books at most one deposit, never charging again.
TEST_P(MobilePayTest, FaultsOfTheServiceNeverBookWithoutAMatchingConfirmation) {
    struct Case {
        qnhost::NetPayOutcome outcome;
        bool paid;        // the first try pays
        int state;        // the payment afterwards
        const char* says; // in the cashier's message
        bool laterBooked; // the second try books the first payment
    } cases[] = {
        {qnhost::NetPayOutcome::Approve, true, netpay::Paid, "", false},
        {qnhost::NetPayOutcome::ApproveReplyLost, true, netpay::Paid, "", false},
        {qnhost::NetPayOutcome::OtherOrder, true, netpay::Paid, "", false},
        {qnhost::NetPayOutcome::Decline, false, netpay::Failed, "用户取消支付", false},
        {qnhost::NetPayOutcome::TimeOut, false, netpay::Failed, "超时", false},
        {qnhost::NetPayOutcome::NoAmount, false, netpay::Unconfirmed, "未返回支付金额", true},
        {qnhost::NetPayOutcome::WrongAmount, false, netpay::Unconfirmed, "不符", false},
        {qnhost::NetPayOutcome::Scanning, false, netpay::Sent, "结果未知", false},
    };
    for (const Case& c : cases) {
        // What the case before left open is closed by hand; its order numbers stay taken.
        dm->MainConnection().Run(QStringLiteral("UPDATE FHP1 SET FHP07 = 3 WHERE FHP07 IN (0, 1, 5)"));
        const int booked = Deposits();
        const int payments = gateway->Payments();
        gateway->Queue(c.outcome);
        std::unique_ptr<TPrepayBill> bill = Bill();
        const TBillEntry entry = Entry(*bill, QStringLiteral("微信"));
        QString error;
        try {
            EXPECT_TRUE(PayBillByNetwork(*bill, entry, 1));
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        const int outcome = int(c.outcome);
        EXPECT_EQ(error.isEmpty(), c.paid) << outcome << " " << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << outcome << " " << error.toStdString();
        const TNetPayIntent first = Last();
        EXPECT_EQ(first.State, c.state) << outcome;
        if (!c.paid) {
            // Whatever the bill holds, the database books nothing the service did not confirm.
            EXPECT_ANY_THROW(bill->Save(entry)) << outcome;
            EXPECT_EQ(Deposits(), booked) << outcome;
            // The cashier tries again: the service is asked about the open order first.
            bill = Bill();
            error.clear();
            try {
                PayBillByNetwork(*bill, Entry(*bill, QStringLiteral("微信")), 1);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            if (c.laterBooked) {
                EXPECT_TRUE(error.isEmpty()) << outcome << " " << error.toStdString();
                EXPECT_EQ(TMobilePayment::Read(first.Id).State, netpay::Paid);
            } else if (c.state != netpay::Failed) {
                EXPECT_FALSE(error.isEmpty()) << outcome; // still open: nothing new is asked
                EXPECT_EQ(Last().Id, first.Id) << outcome;
            }
        }
        if (error.isEmpty()) {
            EXPECT_GT(bill->Save(Entry(*bill, QStringLiteral("微信"))), 0) << outcome;
        }
        // The service took the money once at most, and the desk booked what it took.
        const int taken = gateway->Payments() - payments;
        EXPECT_LE(taken, 1) << outcome;
        EXPECT_LE(Deposits() - booked, taken) << outcome;
        if (c.outcome == qnhost::NetPayOutcome::Scanning) {
            // The patient finishes paying: the open order is booked, not paid again.
            gateway->Finish(first.Order, true);
            bill = Bill();
            ASSERT_TRUE(PayBillByNetwork(*bill, Entry(*bill, QStringLiteral("微信")), 1));
            EXPECT_GT(bill->Save(Entry(*bill, QStringLiteral("微信"))), 0);
            EXPECT_EQ(TMobilePayment::Read(first.Id).State, netpay::Booked);
            EXPECT_EQ(Deposits() - booked, 1);
        }
        if (c.outcome == qnhost::NetPayOutcome::WrongAmount) {
            EXPECT_EQ(TMobilePayment::Read(first.Id).State, netpay::Unconfirmed); // the cashier sees why
        }
    }
}

// The service answered twice: the second copy arrives as the answer to the next payment, which is
// then asked about by its own order and never booked on the copy.
TEST_P(MobilePayTest, AnAnswerDeliveredTwiceIsBookedOnce) {
    gateway->Queue(qnhost::NetPayOutcome::AnswerTwice);
    std::unique_ptr<TPrepayBill> bill = Bill();
    QString error;
    ASSERT_GT(Collect(*bill, QStringLiteral("微信"), "50", error), 0) << error.toStdString();
    bill = Bill();
    EXPECT_EQ(Collect(*bill, QStringLiteral("微信"), "50", error), 0);
    EXPECT_EQ(Last().State, netpay::Failed);
    EXPECT_EQ(Deposits(), 1);
    EXPECT_EQ(gateway->Payments(), 1);
    bill = Bill();
    error.clear();
    EXPECT_GT(Collect(*bill, QStringLiteral("微信"), "50", error), 0) << error.toStdString();
    EXPECT_EQ(Deposits(), 2);
    EXPECT_EQ(gateway->Payments(), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FHP1 WHERE FHP07 = 2")), 2);
}

// The desk stopped after the service took the money: before the answer was recorded, or after it
// and before the save. The next collection of the stay asks the service and books it, once.
TEST_P(MobilePayTest, APaymentLeftByAStoppedDeskIsBookedOnce) {
    {
        gateway->Queue(qnhost::NetPayOutcome::ApproveReplyLost);
        gateway->online = true;
        std::unique_ptr<TPrepayBill> lost = Bill();
        // The answer is lost and the service cannot be asked either: the payment stays sent.
        TMobilePayment payment(1);
        TNetPayIntent paid;
        QString error;
        const qn::Money amount = qn::Money::FromInteger(260);
        QString order;
        const qint64 id = TMobilePayment::Begin(1, 0, QStringLiteral("09"), QStringLiteral("微信"), 1, 1,
                                                amount, QStringLiteral("NoStopped1"), order);
        QString text = QStringLiteral("BillNo=%1\r\nAmount=260").arg(order);
        QString ignored;
        gateway->Run(QStringLiteral("IQNNetPOSWeChat"), 1, text, ignored);
        EXPECT_EQ(TMobilePayment::Read(id).State, netpay::Sent);
    }
    const int requests = PayRequests();
    std::unique_ptr<TPrepayBill> bill = Bill();
    QString error;
    const qint64 id = Collect(*bill, QStringLiteral("微信"), "260", error);
    ASSERT_GT(id, 0) << error.toStdString();
    EXPECT_EQ(PayRequests(), requests); // asked about, not paid again
    EXPECT_EQ(gateway->Payments(), 1);
    // Paid and confirmed, the desk stopped before the save: the next bill books it.
    {
        std::unique_ptr<TPrepayBill> lost = Bill();
        ASSERT_TRUE(PayBillByNetwork(*lost, Entry(*lost, QStringLiteral("支付宝"), "70"), 1));
    }
    bill = Bill();
    const qint64 second = Collect(*bill, QStringLiteral("支付宝"), "70", error);
    ASSERT_GT(second, 0) << error.toStdString();
    EXPECT_EQ(gateway->Payments(), 2);
    // The same confirmation cannot book a second deposit.
    const QString number =
        Scalar(QStringLiteral("SELECT VBL11 FROM VBL1 WHERE VBL01 = ?"), {second}).toString();
    bill = Bill();
    TBillEntry again = Entry(*bill, QStringLiteral("支付宝"), "70");
    bill->Record().Edit();
    bill->Record().FieldByName(QStringLiteral("VBL11")).SetValue(number);
    try {
        bill->Save(again);
        ADD_FAILURE() << "booked twice";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("已经入账"))) << e.what();
    }
    EXPECT_EQ(Deposits(), 2);
    // A scanned-code deposit with a number the service never confirmed is not booked at all.
    bill = Bill();
    TBillEntry typed = Entry(*bill, QStringLiteral("微信"), "10");
    bill->Record().Edit();
    bill->Record().FieldByName(QStringLiteral("VBL11")).SetValue(QStringLiteral("4200999"));
    EXPECT_ANY_THROW(bill->Save(typed));
    EXPECT_EQ(Deposits(), 2);
}

TEST_P(MobilePayTest, APaymentCommandThatCannotBeMadeTakesNothing) {
    struct Case {
        std::function<void()> setUp;
        const char* says;
    } cases[] = {
        {[this] { state.Providers.remove(QStringLiteral("IQNCommonHttpCmd")); },
         "接口支付支付失败。支付接口服务不可用。"},
        {[this] {
             state.Parameters.insert({100, 103010, 312, 1}, QString());
         },
         "接口支付支付失败。未设置支付接口命令"},
        {[this] {
             state.Parameters.insert({100, 103010, 312, 1}, QStringLiteral("接口支付,x"));
         },
         "接口命令ID设置错误，请联系医院管理员重新设置。"},
        {[this] { commands->faults.enqueue(0); }, "接口支付支付失败。"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setUp();
        std::unique_ptr<TPrepayBill> bill = Bill();
        QString error;
        EXPECT_EQ(Collect(*bill, QStringLiteral("接口支付"), "90", error), 0);
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_EQ(Deposits(), 0);
        EXPECT_EQ(gateway->Payments(), 0);
        TearDown();
    }
    SetUp();
}

// A WeChat scan deposit given back through the refund endpoint: signed by the host, once whatever
// is retried, the refund's record kept, nothing secret in the log or the database.
TEST_P(MobilePayTest, AScanDepositIsRefundedThroughTheEndpointOnce) {
    std::unique_ptr<TPrepayBill> bill = Bill();
    QString error;
    const qint64 deposit = Collect(*bill, QStringLiteral("微信"), "12.34", error);
    ASSERT_GT(deposit, 0) << error.toStdString();
    const QString paidNumber =
        Scalar(QStringLiteral("SELECT VBL11 FROM VBL1 WHERE VBL01 = ?"), {deposit}).toString();
    // The endpoint fails once: nothing is refunded in the database, and the retry gives back once.
    server->statusFaults.enqueue(500);
    {
        TPrepayRefund refund(*bill);
        refund.Select(deposit);
        try {
            refund.Run(nullptr, nullptr, error);
            ADD_FAILURE() << "refunded on a failed request";
        } catch (const std::exception& e) {
            EXPECT_TRUE(
                QString::fromUtf8(e.what()).startsWith(QStringLiteral("连接微信扫码退费地址失败：500")))
                << QString::fromUtf8(e.what()).toStdString();
        }
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1")), 0);
    TPrepayRefund refund(*bill);
    refund.Select(deposit);
    ASSERT_TRUE(refund.Run(nullptr, nullptr, error)) << error.toStdString();
    EXPECT_EQ(gateway->Held(), qn::Money());
    const QString refundId =
        Scalar(QStringLiteral("SELECT VBL11 FROM VBL1 WHERE VBL05 = 1 AND VBL01A = ?"), {deposit}).toString();
    EXPECT_TRUE(refundId.startsWith(QStringLiteral("5030"))) << refundId.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FHP1 WHERE FHP03 = 2 AND FHP07 = 2")), 1);
    const qndb::RowSet record =
        dm->MainConnection().Run(QStringLiteral("SELECT FHN05, FHN06, FHN14, FHN20, OFHN06 FROM FHN1"));
    ASSERT_EQ(record.RowCount(), 1);
    EXPECT_EQ(record.Value(0, "FHN05").toString(), QString::number(deposit));
    EXPECT_EQ(record.Value(0, "FHN06").toString(), refundId);
    EXPECT_EQ(record.Value(0, "FHN14").value<qn::Money>(),
              -qn::Money::Parse(QStringLiteral("12.34")).value());
    EXPECT_EQ(record.Value(0, "FHN20").toString(), QStringLiteral("SUCCESS 原微信支付单号：") + paidNumber);
    // The endpoint got the fee in fen and the values it checks the signature of.
    ASSERT_FALSE(server->Requests().isEmpty());
    EXPECT_TRUE(server->Requests().last().contains(QStringLiteral("refundFee=1234&totalFee=1234")));
    // No secret in the log, in the requests sent or in what the database keeps.
    const QString key = QString::fromLatin1(kApiKey);
    const QString signKey = QString::fromLatin1(kSignKey);
    bool urlLogged = false;
    for (const fakehost::LogEntry& e : state.Log) {
        EXPECT_FALSE(e.Detail.contains(key) || e.Detail.contains(signKey)) << e.Detail.toStdString();
        urlLogged = urlLogged || e.Action == QStringLiteral("微信扫码退费");
    }
    EXPECT_TRUE(urlLogged);
    for (const QString& r : server->Requests())
        EXPECT_FALSE(r.contains(key) || r.contains(signKey));
    for (const char* table : {"FHP1", "FHN1", "VBL1"}) {
        const qndb::RowSet rows =
            dm->MainConnection().Run(QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(table)));
        for (int r = 0; r < rows.RowCount(); ++r)
            for (int c = 0; c < rows.ColumnCount(); ++c)
                EXPECT_FALSE(rows.Value(r, c).toString().contains(key) ||
                             rows.Value(r, c).toString().contains(signKey));
    }
}

TEST_P(MobilePayTest, AScanRefundThatCannotReachThePatientStops) {
    struct Case {
        std::function<void()> setUp;
        const char* says;
    } cases[] = {
        {[this] {
             state.Parameters.insert({7100, 7101001, 9, 1}, QString());
         },
         "未设置微信扫码退费地址，不能退费。"},
        {[this] { state.ConfigValues.remove(QStringLiteral("WeChatRefund.SignKey")); },
         "未设置微信扫码退费签名密钥"},
        {[this] {
             state.ConfigValues.insert(QStringLiteral("WeChatRefund.SignKey"),
                                       QStringLiteral("another-text1"));
         },
         "微信扫码退费失败原因。<xml><return_code>FAIL</return_code><return_msg>签名错误"},
        {[this] { dm->MainConnection().Run(QStringLiteral("UPDATE VBL1 SET VBL11 = ''")); },
         "原微信支付单号为空，不能退费。"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TPrepayBill> bill = Bill();
        QString error;
        const qint64 deposit = Collect(*bill, QStringLiteral("微信"), "20", error);
        ASSERT_GT(deposit, 0) << error.toStdString();
        c.setUp();
        TPrepayRefund refund(*bill);
        refund.Select(deposit);
        try {
            refund.Run(nullptr, nullptr, error);
            ADD_FAILURE() << c.says;
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.says)))
                << QString::fromUtf8(e.what()).toStdString();
        }
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1")), 0) << c.says;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FHN1")), 0);
        TearDown();
        SetUp();
    }
}

TEST_P(MobilePayTest, ACommandDepositIsGivenBackOnce) {
    std::unique_ptr<TPrepayBill> bill = Bill();
    QString error;
    const qint64 deposit = Collect(*bill, QStringLiteral("接口支付"), "45", error);
    ASSERT_GT(deposit, 0) << error.toStdString();
    TPrepayRefund refund(*bill);
    refund.Select(deposit);
    ASSERT_TRUE(refund.Run(nullptr, nullptr, error)) << error.toStdString();
    EXPECT_EQ(gateway->Held(), qn::Money());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FHP1 WHERE FHP03 = 2 AND FHP07 = 2")), 1);
    TPrepayRefund again(*bill);
    EXPECT_ANY_THROW({
        again.Select(deposit);
        again.Run(nullptr, nullptr, error);
    });
    EXPECT_EQ(gateway->Held(), qn::Money());
}

QN_DB_TEST_SUITE(MobilePayTest);

} // namespace
