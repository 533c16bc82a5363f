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
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/plugin/casepackage.h"
#include "package/ui/msgboxanswers.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class PrepayBillWindowTest : public DepositDeskWindowTest {
protected:
    void WhenShown(std::function<void(Tfrm_QNpatient_VALYj_Edit&)> steps) {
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
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_FALSE(window.Confirm());

        window.AmountEdit()->setText(QStringLiteral("1000"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Confirm());
        EXPECT_TRUE(window.isVisible()); // continuous: the next bill of the same stay

        window.MethodBox()->setCurrentText(QStringLiteral("银行卡"));
        window.AmountEdit()->setText(QStringLiteral("2000.5"));
        window.ChargeCard();
        EXPECT_FALSE(window.AmountEdit()->isEnabled());
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Confirm());
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
    Execute(30401, 0, data);
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("请输入预交金额."));
    EXPECT_EQ(texts[1], QStringLiteral("操作成功."));
    EXPECT_EQ(texts[2], QStringLiteral("操作成功."));
    const qndb::RowSet rows = dm->MainConnection().Run(
        QStringLiteral("SELECT VBL02, VBL13, VBL14, FAF01 FROM VBL1 WHERE VAA07 = 1 ORDER BY VBL01"));
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_NE(rows.Value(0, "VBL02").toString(), rows.Value(1, "VBL02").toString());
    EXPECT_EQ(rows.Value(0, "VBL13").value<qn::Money>(), qn::Money::FromInteger(1000));
    EXPECT_EQ(rows.Value(1, "VBL14").toString(), QStringLiteral("银行卡"));
    EXPECT_EQ(rows.Value(1, "VBL13").value<qn::Money>(), qn::Money::Parse(QStringLiteral("2000.5")).value());
    EXPECT_GT(rows.Value(1, "FAF01").toLongLong(), 0);
    EXPECT_EQ(device->Requests().size(), 1);
}

// Printing on: the cashier's next receipt number is shown, the deposit saved, the receipt recorded
// with it and printed; the PDF holds the amount in figures and in words.
TEST_P(PrepayBillWindowTest, TheReceiptPrintsWithTheAmountInWords) {
    qndb::Connection& db = dm->MainConnection();
    qndb::SeedReports(db);
    ASSERT_TRUE(qndb::SeedDemoReceiptBatches(db));
    QTemporaryDir printed;
    qnhost::ReportService::Options options;
    options.workFolder = printed.path();
    QnRef<qnhost::ReportService> reports(new qnhost::ReportService(session.get(), options));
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
        number = window.ReceiptEdit()->text();
        EXPECT_FALSE(number.isEmpty());
        window.ContinueBox()->setChecked(false);
        window.AmountEdit()->setText(QStringLiteral("1234.5"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Confirm());
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1\r\nIsPrint=1");
    Execute(30401, 0, data);
    EXPECT_EQ(texts, QStringList{QStringLiteral("操作成功.")});
    const qndb::RowSet saved = db.Run(QStringLiteral("SELECT VBL01, VBL03 FROM VBL1"));
    ASSERT_EQ(saved.RowCount(), 1);
    EXPECT_EQ(saved.Value(0, "VBL03").toString(), number);
    EXPECT_EQ(
        db.Run(QStringLiteral("SELECT COUNT(*) FROM FAC1 WHERE FAC02 = ?"), {number}).Value(0, 0).toInt(), 1);
    ASSERT_TRUE(QFile::exists(reports->LastFile()));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  reports->LastFile(), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext is not installed";
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("1234.50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("壹仟贰佰叁拾肆"))) << text.toStdString();
    EXPECT_TRUE(reports->FilledHtml(0).contains(number));
}

QN_DB_TEST_SUITE(PrepayBillWindowTest);

} // namespace
