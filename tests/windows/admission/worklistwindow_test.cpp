// The admission office's work list (function 301) through the whole package: a ward's stays are
// listed with their state as a text, a booked stay is accepted and moves to the registrations, an
// inpatient is turned into an observation stay and back, and a stay is cancelled after the
// clerk agrees.
#include "package/core/qnapplication.h"
#include "package/features/admission/windows/worklistwindow.h"
#include "package/plugin/casepackage.h"
#include "package/ui/msgboxanswers.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>

namespace {

// Fixture for function 301: the privilege provider grants that one module right plus every other
// action right, and each test's queued message-box answers start empty.
class WorkListWindowTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        // The key joins the application's module name with ";301", so the module right of 1
        // applies only to function 301 of this module.
        rights->ModuleRights.insert(QnApplication().ModuleName() + QStringLiteral(";301"), 1);
        rights->OtherActionRights = true;
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
        TMsgBoxAnswers::Clear();
    }
    void TearDown() override {
        // This runs before Clear: an answer still pending means a box the test queued for was
        // never shown.
        EXPECT_FALSE(TMsgBoxAnswers::Pending());
        TMsgBoxAnswers::Clear();
        DepositDeskWindowTest::TearDown();
    }
    // Returns the first column of the first row as an int, for single-value checks such as MIN or
    // one field of one stay.
    int Scalar(const QString& sql, const QVariantList& values = {}) {
        return dm->MainConnection().Run(sql, values).Value(0, 0).toInt();
    }
    // qobject_cast yields nullptr when no window of that class is found, so callers assert
    // non-null; processEvents lets work queued while opening finish before the test inspects the
    // window.
    TFrmQNPatient_VAA2* Open() {
        EXPECT_EQ(Execute(301), qn::ResultDone);
        auto* window = qobject_cast<TFrmQNPatient_VAA2*>(
            CasePackage()->FindWindowByClass(QStringLiteral("TFrmQNPatient_VAA2")));
        QApplication::processEvents();
        return window;
    }
    QnRef<fakehost::FakePrivileges> rights;
    QStringList texts;
};

TEST_P(WorkListWindowTest, ABookingIsAcceptedAStayConvertedAndAnotherCancelled) {
    qndb::Connection& db = dm->MainConnection();
    const int patient = Scalar(QStringLiteral("SELECT MIN(VAA01) FROM VAA1"));
    // Both stays belong to one patient and carry ward code 8 in BCK01A and BCK01C; 900 has VAE44 0
    // and 901 has VAE44 1, so they appear on different pages.
    for (const auto& [visit, state] : {std::pair{900, 0}, std::pair{901, 1}})
        db.Run(QStringLiteral(
                   "INSERT INTO VAE1(VAE01, VAA01, VAE04, VAE11, VAE19, VAE44, BCK01A, BCK01B, BCK01C, "
                   "BCK01D) VALUES(?, ?, 0, ?, 7, ?, 8, 4, 8, 4)"),
               {visit, patient, QDateTime::currentDateTime(), state});
    TFrmQNPatient_VAA2* window = Open();
    ASSERT_NE(window, nullptr);
    TAdmissionWorkList& list = window->WorkList();
    // Ward 8 matches the BCK01 codes inserted above, so both stays fall inside the chosen ward.
    window->ChooseWard(8);
    // Stay 901 (VAE44 1) is on the page shown first, its state appears as the text "待入科", and
    // Accept is disabled for it.
    ASSERT_TRUE(list.List().Locate(QStringLiteral("VAE01"), 901));
    EXPECT_EQ(list.Current("Status").toString(), QStringLiteral("待入科"));
    EXPECT_FALSE(window->Action(QStringLiteral("Action_Accept1"))->isEnabled());

    // Only on the Bookings page is stay 900 listed and Accept enabled.
    window->Pages()->setCurrentIndex(TAdmissionWorkList::Bookings);
    ASSERT_TRUE(list.List().Locate(QStringLiteral("VAE01"), 900));
    EXPECT_TRUE(window->Action(QStringLiteral("Action_Accept1"))->isEnabled());
    // The answer is queued before the trigger because the success box is shown inside the
    // triggered action; its text is collected in texts.
    AnswerNextBox(qn::mrOk, texts);
    window->Action(QStringLiteral("Action_Accept1"))->trigger();
    EXPECT_EQ(texts.value(0), QStringLiteral("接受病人成功！"));
    // Accepting switches the window to Registrations, where 900 now appears with VAE44 changed
    // from 0 to 1.
    EXPECT_EQ(window->Pages()->currentIndex(), TAdmissionWorkList::Registrations);
    EXPECT_TRUE(list.List().Locate(QStringLiteral("VAE01"), 900));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAE44 FROM VAE1 WHERE VAE01 = 900")), 1);

    // An inpatient back to an observation stay without a question, and on to inpatient with one.
    AnswerNextBox(qn::mrOk, texts);
    // ToZylg asks nothing, so the single OK covers its success box; VAE04 goes from 0 to 2.
    window->Action(QStringLiteral("Action_ToZylg"))->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAE04 FROM VAE1 WHERE VAE01 = 900")), 2);
    EXPECT_TRUE(window->Action(QStringLiteral("Action_ZylgToZy"))->isEnabled());
    // ZylgToZy asks first (Yes) and then reports success (OK); answers are used in the order they
    // were queued.
    AnswerNextBox(qn::mrYes, texts);
    AnswerNextBox(qn::mrOk, texts);
    window->Action(QStringLiteral("Action_ZylgToZy"))->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAE04 FROM VAE1 WHERE VAE01 = 900")), 0);
    EXPECT_EQ(texts.last(), QStringLiteral("操作成功."));

    // Cancelled after the clerk agrees: out of the list, kept as cancelled.
    ASSERT_TRUE(list.List().Locate(QStringLiteral("VAE01"), 901));
    // The count is taken before cancelling so the check can show exactly one row leaving the list.
    const int rows = list.List().RowCount();
    AnswerNextBox(qn::mrYes, texts);
    window->Action(QStringLiteral("Action_Cancel"))->trigger();
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("确定取消病人")));
    EXPECT_EQ(list.List().RowCount(), rows - 1);
    // The cancelled stay stays in VAE1 with VAE44 set to 5 instead of being deleted.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAE44 FROM VAE1 WHERE VAE01 = 901")), 5);
    window->close();
}

// A clerk kept to his own department has no ward tree and sees that department's stays only.
TEST_P(WorkListWindowTest, AClerkKeptToHisWardSeesOnlyIts) {
    // Turning off blanket action rights leaves Act_OnlyWardInhos as the one action right granted.
    rights->OtherActionRights = false;
    rights->ActionRights.insert(QStringLiteral("Act_OnlyWardInhos"), true);
    // DeptId 9 is the clerk's own department; stay 910 is on ward 8 and stay 911 on ward 9.
    state.UserValues.insert(QStringLiteral("DeptId"), QStringLiteral("9"));
    const int patient = Scalar(QStringLiteral("SELECT MIN(VAA01) FROM VAA1"));
    for (const auto& [visit, ward] : {std::pair{910, 8}, std::pair{911, 9}})
        dm->MainConnection().Run(
            QStringLiteral(
                "INSERT INTO VAE1(VAE01, VAA01, VAE04, VAE11, VAE19, VAE44, BCK01A, BCK01B, BCK01C, "
                "BCK01D) VALUES(?, ?, 0, ?, 7, 1, ?, 4, ?, 4)"),
            {visit, patient, QDateTime::currentDateTime(), ward, ward});
    TFrmQNPatient_VAA2* window = Open();
    ASSERT_NE(window, nullptr);
    TMemTable& list = window->WorkList().List();
    EXPECT_FALSE(list.Locate(QStringLiteral("VAE01"), 910));
    EXPECT_TRUE(list.Locate(QStringLiteral("VAE01"), 911));
    // Checks every listed row, not only 911, so no stay from another ward slips through.
    for (int i = 0; i < list.RowCount(); ++i)
        EXPECT_EQ(list.RowValue(i, list.FieldIndex(QStringLiteral("BCK01C"))).toInt(), 9);
    window->close();
}

// Instantiates the TEST_P cases above for the parameter values this macro supplies.
QN_DB_TEST_SUITE(WorkListWindowTest);

} // namespace
