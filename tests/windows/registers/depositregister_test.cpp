// Function 304 opened through the package's extension: the cashier's day shows the demo deposit,
// a refund made from the register through the bill lands as a record of its own, and the list
// adds up to nothing afterwards.

#include "database/seed/demodeposits.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "package/core/qnapplication.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/features/registers/windows/depositregisterwindow.h"
#include "package/plugin/casepackage.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/msgboxanswers.h"
#include "tests/support/fakegridconfig.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Fixture that seeds the demo deposits and grants every function and action right the register
// window's tests use, before any test opens function 304.
class DepositRegisterWindowTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        qndb::Connection& db = dm->MainConnection();
        // The seed runs before Execute(304), so the register's first load finds exactly one
        // deposit; the tests rely on this count.
        qndb::SeedDemoDeposits(db);
        rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        for (int function : {301, 304})
            rights->ModuleRights.insert(QnApplication().ModuleName() + u';' + QString::number(function), 1);
        // Action rights are granted by action object name; the first test checks that
        // Action_Delete is enabled.
        for (const char* action :
             {"Action_Add", "Action_Delete", "Action_Browse", "Action_Filter", "Action_Reprint",
              "Action_Pending", "Action_DaySum", "Action_Param", "Action_Refresh"})
            rights->ActionRights.insert(QString::fromLatin1(action), true);
        // The provider is given the same rights reference that was filled above.
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    }

    QnRef<fakehost::FakePrivileges> rights;
};

TEST_P(DepositRegisterWindowTest, ARefundFromTheRegisterIsARecordOfItsOwn) {
    QString data;
    Execute(304, 0, data);
    auto* window = qobject_cast<TFrm_QNPatient_VBLYj*>(
        CasePackage()->FindWindowByClass(QStringLiteral("TFrm_QNPatient_VBLYj")));
    ASSERT_NE(window, nullptr);
    // Pending events run before the register is read, so the count reflects the loaded window.
    QApplication::processEvents();
    TDepositRegister& reg = window->Register();
    ASSERT_EQ(reg.List().RecordCount(), 1);
    EXPECT_TRUE(window->Action(QStringLiteral("Action_Delete"))->isEnabled());

    // The bill opens modally from Action_Delete, so its checks run from a zero-delay timer that
    // fires inside the bill's modal loop. trigger() returns only after the bill is closed.
    QTimer::singleShot(0, [&] {
        auto* bill = qobject_cast<Tfrm_QNpatient_VALYj_Edit*>(QApplication::activeModalWidget());
        ASSERT_NE(bill, nullptr);
        EXPECT_TRUE(bill->RefundButton()->isChecked());
        // AnswerNextBox queues the answer for the next message box and records that box's text in
        // texts.
        AnswerNextBox(qn::mrOk, texts); // "确定要作废单据号："
        EXPECT_TRUE(bill->RefundBill());
        AnswerNextBox(qn::mrYes, texts); // leave the next, empty bill
        // Cancelling ends the bill's modal run, which hands control back to the trigger() call.
        bill->SetModalResult(qn::mrCancel);
    });
    window->Action(QStringLiteral("Action_Delete"))->trigger();
    ASSERT_FALSE(texts.isEmpty());
    // The first recorded box is the void confirmation asked for by RefundBill.
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("确定要作废单据号：")))
        << texts.first().toStdString();
    // The refund is added as a second record instead of changing the first, and the two amounts
    // cancel out, so Total equals a default Money.
    EXPECT_EQ(reg.List().RecordCount(), 2);
    EXPECT_EQ(reg.Total(), qn::Money());
    // Moves to the row whose VBL05 is 1 and checks that this row is not flagged as a refund.
    reg.List().Locate(QStringLiteral("VBL05"), 1);
    EXPECT_FALSE(reg.RowState().Refund);
    window->close();
}

// The list's popup: the register's own commands, then the layout commands; a layout confirmed in
// the host's editor is applied at once and a failure is shown, not raised out of the popup.
TEST_P(DepositRegisterWindowTest, TheListsPopupKeepsItsLayout) {
    // The fake config records Opened and Deleted keys, answers edits from EditAnswers, and fails
    // the calls named in FailingCalls.
    auto config = fakehost::RegisterGridConfig(state);
    QString data;
    Execute(304, 0, data);
    auto* window = qobject_cast<TFrm_QNPatient_VBLYj*>(
        CasePackage()->FindWindowByClass(QStringLiteral("TFrm_QNPatient_VBLYj")));
    ASSERT_NE(window, nullptr);
    QTableView* view = window->Grid()->View();
    // With ActionsContextMenu, the popup is the view's action list itself, so the caption order
    // below is the popup order.
    EXPECT_EQ(view->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList captions;
    for (QAction* a : view->actions())
        captions.append(a->text());
    // The register's commands come first, then an empty-text separator, then the three layout
    // commands; the trailing space in the fourth caption is part of the expected text.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("收款"), QStringLiteral("查阅"), QStringLiteral("退款"),
                                     QStringLiteral("刷新 "), QString(), QStringLiteral("设置表格"),
                                     QStringLiteral("删除表格设置"), QStringLiteral("自动宽度")}));
    // Finds an action by object name and returns null when there is none; the triggers below
    // assume each name exists.
    const auto command = [view](const char* name) {
        for (QAction* a : view->actions())
            if (a->objectName() == QString::fromLatin1(name))
                return a;
        return static_cast<QAction*>(nullptr);
    };
    const QString name = QStringLiteral("VAA05");
    const int column = window->Grid()->ColumnOf(name);
    // ColumnOf is negative when the field has no column, so the later visibility check would be
    // meaningless without this assertion.
    ASSERT_GE(column, 0);
    // The queued answer is an accepted edit whose layout hides VAA05; the next Action_GridLayout
    // consumes it.
    config->EditAnswers.enqueue(
        {true, QStringLiteral("<Root Fixed=\"0\"><CustomFilter/><Ie Name=\"VAA05\" Visible=\"0\"/></Root>")});
    command("Action_GridLayout")->trigger();
    // The layout key joins the module, the form class and the grid name with bars.
    EXPECT_EQ(config->Opened.last(), QStringLiteral("Qn.Patient|TFrm_QNPatient_VBLYj|cxGrid1"));
    EXPECT_FALSE(window->Grid()->Column(window->Grid()->ColumnOf(name)).Visible);

    // With Edit failing, the error goes to a message box answered by the queued mrOk, and
    // trigger() does not throw.
    config->FailingCalls.insert(QStringLiteral("Edit"));
    AnswerNextBox(qn::mrOk, texts);
    command("Action_GridLayout")->trigger();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("设置表格设置失败."))) << texts[0].toStdString();

    command("Action_GridLayoutDelete")->trigger();
    EXPECT_EQ(config->Deleted.size(), 1);
    // Deleting reports success through the host's message list, not through a message box.
    EXPECT_EQ(state.Messages.last().Text, QStringLiteral("删除表格设置成功."));
    window->close();
}

// A register longer than a page: the footer totals the whole list from the first page on, and
// reaching the end of the list fetches the next page.
TEST_P(DepositRegisterWindowTest, ALongRegisterTotalsTheWholeListAndFetchesAtItsEnd) {
    qndb::Connection& db = dm->MainConnection();
    const qndb::RowSet first = db.Run(QStringLiteral("SELECT VAA01, VAA07 FROM VBL1"));
    ASSERT_EQ(first.RowCount(), 1);
    // Adds deposits of 100, 200, 300 and 400 to the one seeded patient and stay, giving five
    // records in all.
    for (int i = 1; i <= 4; ++i)
        qndb::CollectCashDeposit(db, first.Value(0, 0).toLongLong(), first.Value(0, 1).toLongLong(),
                                 qn::Money::FromInteger(100 * i), QDateTime::currentDateTime());
    QString data;
    Execute(304, 0, data);
    auto* window = qobject_cast<TFrm_QNPatient_VBLYj*>(
        CasePackage()->FindWindowByClass(QStringLiteral("TFrm_QNPatient_VBLYj")));
    ASSERT_NE(window, nullptr);
    // Pages of two rows; Refresh reloads from the first page.
    window->Register().PageRows = 2;
    window->Refresh();
    TQnDataGrid* grid = window->Grid();
    const int amount = grid->ColumnOf(QStringLiteral("VBL13"));
    ASSERT_EQ(window->Register().List().RowCount(), 2);
    // Captured while only two of the five rows are loaded. It is later compared with a single-page
    // load of all five, which shows the footer totals the whole list rather than the loaded rows.
    const QString onFirstPage = grid->FooterText(amount);

    // Two rows do not scroll: moving down to the last one fetches the next page.
    QTableView* view = grid->View();
    QApplication::processEvents();
    view->setFocus();
    // Down from the first row reaches the last loaded row, which fetches the next page: 2 rows
    // become 4.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(window->Register().List().RowCount(), 4);
    // The fifth row arrives and no more remain.
    window->Register().LoadMore();
    ASSERT_FALSE(window->Register().HasMore());
    EXPECT_EQ(window->Register().List().RowCount(), 5);
    window->Register().PageRows = 200; // one page: the footer adds up the rows it has
    window->Refresh();
    EXPECT_EQ(window->Register().List().RowCount(), 5);
    EXPECT_EQ(grid->FooterText(amount), onFirstPage);
    // Rules out the two footers matching only because both are empty.
    EXPECT_NE(onFirstPage, QString());
    window->close();
}

// "收款" from the list's popup opens the bill for the row's patient and stay; from the toolbar, an
// empty bill for any patient.
TEST_P(DepositRegisterWindowTest, CollectingFromARowsPopupIsForThatRowsStay) {
    QString data;
    Execute(304, 0, data);
    auto* window = qobject_cast<TFrm_QNPatient_VBLYj*>(
        CasePackage()->FindWindowByClass(QStringLiteral("TFrm_QNPatient_VBLYj")));
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    TDepositRegister& reg = window->Register();
    ASSERT_FALSE(reg.List().IsEmpty());
    const int patient = reg.List().FieldByName(QStringLiteral("VAA01")).AsInteger();
    // The patient and stay of the current row; the popup's bill must carry these.
    const int stay = reg.List().FieldByName(QStringLiteral("VAA07")).AsInteger();
    QAction* popup = nullptr;
    for (QAction* a : window->Grid()->View()->actions())
        if (a->objectName() == QLatin1String("Action_Add"))
            popup = a;
    ASSERT_NE(popup, nullptr);
    // The popup has its own Action_Add, distinct from the toolbar's, so the two can open the bill
    // differently.
    ASSERT_NE(popup, window->Action(QStringLiteral("Action_Add")));
    struct Seen {
        QString mode;
        int patient = 0;
        int stay = 0;
        QString name;
    };
    // Triggers the action, reads the modal bill from a zero-delay timer, answers the box shown on
    // cancel with Yes, and closes the bill. seen is filled before trigger() returns because the
    // bill runs modally.
    const auto open = [&](QAction* action) {
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto* bill = qobject_cast<Tfrm_QNpatient_VALYj_Edit*>(QApplication::activeModalWidget());
            ASSERT_NE(bill, nullptr);
            seen = {bill->Bill().BillMode, bill->Bill().PatientId, bill->Bill().VisitId,
                    bill->NameEdit()->text()};
            AnswerNextBox(qn::mrYes, texts);
            bill->SetModalResult(qn::mrCancel);
        });
        action->trigger();
        return seen;
    };
    const Seen fromRow = open(popup);
    EXPECT_EQ(fromRow.mode, QStringLiteral("Transfer"));
    EXPECT_EQ(fromRow.patient, patient);
    EXPECT_EQ(fromRow.stay, stay);
    EXPECT_FALSE(fromRow.name.isEmpty());
    const Seen fromToolbar = open(window->Action(QStringLiteral("Action_Add")));
    // From the toolbar, the bill opens in Append mode with no patient name filled in.
    EXPECT_EQ(fromToolbar.mode, QStringLiteral("Append"));
    EXPECT_TRUE(fromToolbar.name.isEmpty());
    window->close();
}

QN_DB_TEST_SUITE(DepositRegisterWindowTest);

} // namespace
