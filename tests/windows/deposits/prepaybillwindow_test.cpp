// Function 30401 opened through the package's extension for a stay: a cashier collects a cash
// deposit and a bank-card deposit; the database holds both with distinct bill numbers, the card
// charged once. The window's picture is kept.

#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "database/seed/receiptbatches.h"
#include "database/seed/reports.h"
#include "host/services/devices/posterminal.h"
#include "host/services/print/reportservice.h"
#include "host/services/receipts/refundpassword.h"
#include "package/core/qnapplication.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/plugin/casepackage.h"
#include "package/ui/msgboxanswers.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QTest>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Fixture for the deposit bill of function 30401; the register's rights, a directly saved cash
// deposit and a deposit count serve the refund and save checks.
class PrepayBillWindowTest : public DepositDeskWindowTest {
protected:
    // The register's cashier: the bill refunds with his rights.
    void GrantRefunds() {
        // Fake rights with OtherModuleRights 1 and Action_Delete granted, registered as
        // IQNPrivileges; refund tests call this before the bill opens.
        rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        rights->OtherModuleRights = 1;
        rights->ActionRights.insert(QStringLiteral("Action_Delete"), true);
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    }
    // A cash deposit of the demo stay 1 saved as a bill saves it: its id.
    qint64 CashDeposit(const char* amount) {
        // A deposit saved through TPrepayBill with no window, using the same stay data Execute is
        // given, with an empty first field, the bill's patient name, the amount and "现金"; the
        // returned id is what SelectForRefund and the VBL01A check use.
        TPrepayBill bill;
        bill.Create(2, false);
        bill.ApplyParams(TPrepayBillParams::FromText(QStringLiteral("VAA01=1\r\nVAA07=1")));
        bill.LoadForMode();
        return bill.Save(
            {QString(), bill.PatientName(), QString::fromLatin1(amount), QStringLiteral("现金")});
    }
    // Counts every VBL1 row, whichever stay it belongs to.
    int Deposits() {
        return dm->MainConnection().Run(QStringLiteral("SELECT COUNT(*) FROM VBL1")).Value(0, 0).toInt();
    }
    QnRef<fakehost::FakePrivileges> rights;
    void WhenShown(std::function<void(Tfrm_QNpatient_VALYj_Edit&)> steps) {
        // The steps run once the bill window is shown; a bill still open afterwards is cancelled,
        // with Yes queued for its closing box.
        QTimer::singleShot(0, [this, steps] {
            auto* window = qobject_cast<Tfrm_QNpatient_VALYj_Edit*>(
                CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_QNpatient_VALYj_Edit")));
            if (!window)
                return;
            steps(*window);
            if (window->isVisible()) {
                AnswerNextBox(qn::mrYes, texts); // leave without saving the empty next bill
                window->SetModalResult(qn::mrCancel);
            }
        });
    }
};

TEST_P(PrepayBillWindowTest, ACashAndACardDepositAreCollectedThroughFunction30401) {
    WhenShown([&](Tfrm_QNpatient_VALYj_Edit& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("预交款单据"));
        EXPECT_FALSE(window.NameEdit()->text().isEmpty());
        EXPECT_TRUE(window.BankButton()->isVisibleTo(&window));
        // An amount of "." is refused with the text of an empty one.
        window.AmountEdit()->setText(QStringLiteral("."));
        // OK answers the refusal so Confirm returns false and the bill stays open.
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_FALSE(window.Confirm());

        window.AmountEdit()->setText(QStringLiteral("1000"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Confirm());
        EXPECT_TRUE(window.isVisible()); // continuous: the next bill of the same stay

        window.MethodBox()->setCurrentText(QStringLiteral("银行卡"));
        window.AmountEdit()->setText(QStringLiteral("2000.5"));
        // ChargeCard sends one request to the POS device and then locks the amount, so the charged
        // amount cannot change before Confirm.
        window.ChargeCard();
        EXPECT_FALSE(window.AmountEdit()->isEnabled());
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Confirm());
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
    Execute(30401, 0, data);
    // The refusal text first, then one success box per saved deposit.
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("请输入预交金额."));
    EXPECT_EQ(texts[1], QStringLiteral("操作成功."));
    EXPECT_EQ(texts[2], QStringLiteral("操作成功."));
    // Ordered by VBL01, row 0 is the cash deposit and row 1 the card deposit.
    const qndb::RowSet rows = dm->MainConnection().Run(
        QStringLiteral("SELECT VBL02, VBL13, VBL14, FAF01 FROM VBL1 WHERE VAA07 = 1 ORDER BY VBL01"));
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_NE(rows.Value(0, "VBL02").toString(), rows.Value(1, "VBL02").toString());
    EXPECT_EQ(rows.Value(0, "VBL13").value<qn::Money>(), qn::Money::FromInteger(1000));
    EXPECT_EQ(rows.Value(1, "VBL14").toString(), QStringLiteral("银行卡"));
    EXPECT_EQ(rows.Value(1, "VBL13").value<qn::Money>(), qn::Money::Parse(QStringLiteral("2000.5")).value());
    // Only the card deposit is expected to carry a positive FAF01.
    EXPECT_GT(rows.Value(1, "FAF01").toLongLong(), 0);
    EXPECT_EQ(device->Requests().size(), 1);
}

// Printing on: the cashier's next receipt number is shown, the deposit saved, the receipt recorded
// with it and printed; the PDF holds the amount in figures and in words.
TEST_P(PrepayBillWindowTest, TheReceiptPrintsWithTheAmountInWords) {
    qndb::Connection& db = dm->MainConnection();
    // The reports and receipt batches are seeded so the cashier has a next receipt number and a
    // receipt report to print.
    qndb::SeedReports(db);
    ASSERT_TRUE(qndb::SeedDemoReceiptBatches(db));
    QTemporaryDir printed;
    qnhost::ReportService::Options options;
    options.workFolder = printed.path();
    QnRef<qnhost::ReportService> reports(new qnhost::ReportService(session.get(), options));
    // The print hook loads the report and prints only if it loaded; an answer of 0 fetches the
    // error text, and the hook returns true only for a nonzero answer.
    hostDatabase->receipts->Hooks().print = [reports](const QString& code, int reportId,
                                                      const QString& variables, int, QString& error) {
        bool loaded = false;
        int answer = 0;
        reports->Reset();
        reports->Load(code, variables, {}, loaded);
        if (loaded)
            reports->Print(reportId, false, answer);
        if (answer == 0)
            reports->GetLastError(error);
        return answer != 0;
    };
    QString number;
    WhenShown([&](Tfrm_QNpatient_VALYj_Edit& window) {
        // The receipt number shown before the save must become the deposit's VBL03 and the FAC02
        // of one FAC1 row.
        number = window.ReceiptEdit()->text();
        EXPECT_FALSE(number.isEmpty());
        window.ContinueBox()->setChecked(false);
        window.AmountEdit()->setText(QStringLiteral("1234.5"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Confirm());
    });
    // IsPrint=1 in the data turns printing on for this bill.
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1\r\nIsPrint=1");
    Execute(30401, 0, data);
    // The success box is the only box: printing raised no message.
    EXPECT_EQ(texts, QStringList{QStringLiteral("操作成功.")});
    const qndb::RowSet saved = db.Run(QStringLiteral("SELECT VBL01, VBL03 FROM VBL1"));
    ASSERT_EQ(saved.RowCount(), 1);
    EXPECT_EQ(saved.Value(0, "VBL03").toString(), number);
    EXPECT_EQ(
        db.Run(QStringLiteral("SELECT COUNT(*) FROM FAC1 WHERE FAC02 = ?"), {number}).Value(0, 0).toInt(), 1);
    ASSERT_TRUE(QFile::exists(reports->LastFile()));
    QProcess pdftotext;
    // pdftotext writes the PDF's text as UTF-8 to standard output ("-"); 30 seconds are allowed
    // before the test fails.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  reports->LastFile(), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext is not installed";
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // 1234.5 is printed with two decimals as "1234.50", and its integer part 1234 in words as
    // "壹仟贰佰叁拾肆".
    EXPECT_TRUE(text.contains(QStringLiteral("1234.50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("壹仟贰佰叁拾肆"))) << text.toStdString();
    EXPECT_TRUE(reports->FilledHtml(0).contains(number));
}

// The cashier chose a deposit for a refund and answered Cancel: the bill is a fresh, empty entry,
// so that "确定(&S)" cannot save the refunded amount as a new deposit.
TEST_P(PrepayBillWindowTest, ACancelledRefundLeavesAFreshEmptyBill) {
    GrantRefunds();
    const qint64 deposit = CashDeposit("300");
    WhenShown([&](Tfrm_QNpatient_VALYj_Edit& window) {
        // Selecting the deposit for a refund checks the refund button and fills its amount, 300.
        window.SelectForRefund(deposit);
        EXPECT_TRUE(window.RefundButton()->isChecked());
        EXPECT_EQ(window.AmountEdit()->text(), QStringLiteral("300"));
        // Cancel to the refund question makes RefundBill return false and resets the bill: refund
        // unchecked, amount empty and editable, one record in the list.
        AnswerNextBox(qn::mrCancel, texts);
        EXPECT_FALSE(window.RefundBill());
        EXPECT_FALSE(window.RefundButton()->isChecked());
        EXPECT_TRUE(window.AmountEdit()->text().isEmpty());
        EXPECT_TRUE(window.AmountEdit()->isEnabled());
        EXPECT_EQ(window.Bill().List().RecordCount(), 1);
        // Confirm on the reset bill is refused for the empty amount, so no second deposit is saved
        // and the count stays at CashDeposit's one.
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_FALSE(window.Confirm());
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
    Execute(30401, 0, data);
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("确定要作废单据号："))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("请输入预交金额."));
    EXPECT_EQ(Deposits(), 1);
}

// A name typed over the patient picked names nobody: nothing is booked to the patient before.
TEST_P(PrepayBillWindowTest, ANameTypedOverThePickedPatientNamesNobody) {
    WhenShown([&](Tfrm_QNpatient_VALYj_Edit& window) {
        ASSERT_FALSE(window.NameEdit()->text().isEmpty());
        window.NameEdit()->setFocus();
        window.NameEdit()->selectAll();
        // keyClicks replaces the selected name with "Wang", so the bill no longer names the picked
        // patient and Confirm is refused with "病人不能为空.".
        QTest::keyClicks(window.NameEdit(), QStringLiteral("Wang"));
        window.AmountEdit()->setText(QStringLiteral("100"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_FALSE(window.Confirm());
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
    Execute(30401, 0, data);
    EXPECT_EQ(texts.value(0), QStringLiteral("病人不能为空."));
    EXPECT_EQ(Deposits(), 0);
}

// The account message failed after the save: the cashier hears that the deposit is saved and the
// message is not, besides "操作成功.".
TEST_P(PrepayBillWindowTest, AMessageFailureAfterTheSaveIsTold) {
    // The program folder points at the fixture's "mq_refusing" folder, and named query 90
    // 'PrePay_Account_Msg' returns one message row, so the bill tries to send a message after the
    // save.
    state.Paths.ProgramFolder = QStringLiteral(QN_TEST_FIXTURE_DIR "/mq_refusing");
    dm->MainConnection().Run(
        QStringLiteral("INSERT INTO Sys_NamedQueries(ID, Name, SqlText, Description) VALUES(90, "
                       "'PrePay_Account_Msg', 'SELECT ''1'' AS BCK01S, ''预交款已收'' AS Content, "
                       "''13800000000'' AS Phone', '')"));
    WhenShown([&](Tfrm_QNpatient_VALYj_Edit& window) {
        window.ContinueBox()->setChecked(false);
        window.AmountEdit()->setText(QStringLiteral("100"));
        // Two OKs are queued: one for the box about the failed message and one for the success
        // box.
        AnswerNextBox(qn::mrOk, texts);
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Confirm());
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
    Execute(30401, 0, data);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("消息发送失败"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("预交款已保存"))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("操作成功."));
    EXPECT_EQ(Deposits(), 1);
}

// "银行卡" is there with the terminal; without a terminal method the desk is told what to set.
TEST_P(PrepayBillWindowTest, TheCardButtonWithoutATerminalMethodSaysSo) {
    // Rows with AAO01 '02' are moved to '99'; the card button still shows, but ChargeCard finds no
    // method to use, says so and sends nothing to the device.
    dm->MainConnection().Run(QStringLiteral("UPDATE BBP1 SET AAO01 = '99' WHERE AAO01 = '02'"));
    WhenShown([&](Tfrm_QNpatient_VALYj_Edit& window) {
        EXPECT_TRUE(window.BankButton()->isVisibleTo(&window));
        window.AmountEdit()->setText(QStringLiteral("100"));
        AnswerNextBox(qn::mrOk, texts);
        window.ChargeCard();
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
    Execute(30401, 0, data);
    EXPECT_EQ(texts.value(0), QStringLiteral("请设置托收类型的支付方式应用于预交款."));
    EXPECT_TRUE(device->Requests().isEmpty());
}

// With the desk's setting, a refund made in the bill itself asks the refund password, and a wrong
// one refunds nothing.
TEST_P(PrepayBillWindowTest, ARefundInTheBillAsksTheRefundPassword) {
    GrantRefunds();
    // The desk setting under this key is set to "1" so refunds in the bill ask for the refund
    // password, set to "tk-pass-1" next.
    state.Parameters.insert({100, 104004, 128, 1}, QStringLiteral("1"));
    qnhost::RefundPassword(session->Db()).Set(QStringLiteral("tk-pass-1"));
    QStringList given = {QStringLiteral("wrong"), QStringLiteral("tk-pass-1")};
    int asked = 0;
    // The hook counts each request and hands out "wrong", then the right password; once the list
    // is empty it answers nullopt.
    hostDatabase->receipts->Hooks().askRefundPassword = [&]() -> std::optional<QString> {
        ++asked;
        return given.isEmpty() ? std::nullopt : std::optional<QString>(given.takeFirst());
    };
    const qint64 deposit = CashDeposit("300");
    WhenShown([&](Tfrm_QNpatient_VALYj_Edit& window) {
        window.SelectForRefund(deposit);
        AnswerNextBox(qn::mrOk, texts); // "确定要作废单据号："
        AnswerNextBox(qn::mrOk, texts); // the wrong password
        EXPECT_FALSE(window.RefundBill());
        // The second refund needs only the question answered, since its password is right.
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.RefundBill());
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
    Execute(30401, 0, data);
    // The password was asked once per RefundBill.
    EXPECT_EQ(asked, 2);
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts[1], QStringLiteral("退款密码错误."));
    // Only the second refund was booked: one VBL1 row with VBL05 = 1 pointing back at the deposit.
    EXPECT_EQ(dm->MainConnection()
                  .Run(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1 AND VBL01A = ?"), {deposit})
                  .Value(0, 0)
                  .toInt(),
              1);
}

QN_DB_TEST_SUITE(PrepayBillWindowTest);

} // namespace
