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
#include "package/ui/msgboxanswers.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>

namespace {

class DepositRegisterWindowTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoDeposits(db);
        rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        for (int function : {301, 304})
            rights->ModuleRights.insert(QnApplication().ModuleName() + u';' + QString::number(function), 1);
        for (const char* action :
             {"Action_Add", "Action_Delete", "Action_Browse", "Action_Filter", "Action_Reprint",
              "Action_Pending", "Action_DaySum", "Action_Param", "Action_Refresh"})
            rights->ActionRights.insert(QString::fromLatin1(action), true);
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
    QApplication::processEvents();
    TDepositRegister& reg = window->Register();
    ASSERT_EQ(reg.List().RecordCount(), 1);
    EXPECT_TRUE(window->Action(QStringLiteral("Action_Delete"))->isEnabled());

    QTimer::singleShot(0, [&] {
        auto* bill = qobject_cast<Tfrm_QNpatient_VALYj_Edit*>(QApplication::activeModalWidget());
        ASSERT_NE(bill, nullptr);
        EXPECT_TRUE(bill->RefundButton()->isChecked());
        AnswerNextBox(qn::mrOk, texts); // "确定要作废单据号："
        EXPECT_TRUE(bill->RefundBill());
        AnswerNextBox(qn::mrYes, texts); // leave the next, empty bill
        bill->SetModalResult(qn::mrCancel);
    });
    window->Action(QStringLiteral("Action_Delete"))->trigger();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("确定要作废单据号：")))
        << texts.first().toStdString();
    EXPECT_EQ(reg.List().RecordCount(), 2);
    EXPECT_EQ(reg.Total(), qn::Money());
    reg.List().Locate(QStringLiteral("VBL05"), 1);
    EXPECT_FALSE(reg.RowState().Refund);
    window->close();
}

QN_DB_TEST_SUITE(DepositRegisterWindowTest);

} // namespace
