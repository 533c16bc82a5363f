// A new database as the README's run command makes it, the administrator logged in through the
// host's own accounts and privileges: he opens the deposit register, collects a cash deposit for a
// patient in hospital picked in the host's look-up window, and refunds it from the register. Being
// an administrator grants every action but the restrictions ("only my ward's patients"), so the
// look-up lists the patients in hospital.

#include "host/services/accounts/accounts.h"
#include "host/services/accounts/privilegesservice.h"
#include "host/services/dialogs/datapickerservice.h"
#include "host/services/session/firststart.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/features/registers/windows/depositregisterwindow.h"
#include "package/plugin/casepackage.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

namespace {

// Fixture over PackageDataTest that logs the administrator in through a real host session and
// registers the host's own PrivilegesService and DataPickerService as the package's IQNPrivileges
// and IQNDataPicker providers, so rights and look-ups come from the administrator's account.
class AdminDepositTest : public PackageDataTest {
protected:
    void SetUp() override {
        PackageDataTest::SetUp();
        // The callback supplies the administrator password for the new database; Login below must
        // use the same "admin-pass-1" or it fails.
        qnhost::FirstStart::Run(*session,
                                [] { return std::optional<QString>(QStringLiteral("admin-pass-1")); });
        // The host's session of the workstation: its scripts, the administrator logged in.
        host = std::make_unique<qnhost::HostSession>(database(), QStringLiteral(QN_TEST_BIN_DIR "/scripts"));
        // The session is opened before Db() is handed to Accounts for the login.
        host->Open();
        const qnhost::LoginResult login =
            qnhost::Accounts(host->Db())
                .Login(QStringLiteral("admin"), QStringLiteral("admin-pass-1"), QStringLiteral("TEST-WS"));
        // The host session and the package's state.UserValues both get the login's values; the
        // test later reads "Empid" from UserValues to find the administrator's deposits.
        host->SetUser(login.user, login.values);
        for (auto it = login.values.constBegin(); it != login.values.constEnd(); ++it)
            state.UserValues.insert(it.key(), it.value());
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        privileges = QnRef<qnhost::PrivilegesService>(new qnhost::PrivilegesService(host.get()));
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(privileges)));
        picker = QnRef<qnhost::DataPickerService>(new qnhost::DataPickerService(host.get()));
        // The picker calls this chooser instead of showing a window: it records in `listed` how
        // many rows were offered and picks the first row (index 0), or -1 when the set is empty.
        picker->SetChooser([this](const qndb::RowSet& rows, const QString&, QWidget*) {
            listed = rows.RowCount();
            return rows.IsEmpty() ? -1 : 0;
        });
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        // Queued message-box answers are cleared so each test starts with an empty queue.
        TMsgBoxAnswers::Clear();
    }
    void TearDown() override {
        // Every answer a test queues must have been taken by a box, or the test fails here.
        EXPECT_FALSE(TMsgBoxAnswers::Pending()) << "a message box expected by the test was not shown";
        TMsgBoxAnswers::Clear();
        TCommonPOS::Release();
        TQNInvoice::Release();
        // Both services were built over host.get(), so they are dropped before the host session is
        // reset.
        privileges = {};
        picker = {};
        host.reset();
        PackageDataTest::TearDown();
    }
    // The host session opens the same database the fixture's session uses.
    qndb::ConnectionSettings database() const { return session->Db().Settings(); }
    // Runs the steps on the bill the register opens, then closes it.
    void OnBill(std::function<void(Tfrm_QNpatient_VALYj_Edit&)> steps) {
        // With a 0 ms single shot the steps run from the event loop of the modal bill that Collect
        // or Refund opens, after it has become the active modal widget.
        QTimer::singleShot(0, [this, steps] {
            auto* bill = qobject_cast<Tfrm_QNpatient_VALYj_Edit*>(QApplication::activeModalWidget());
            if (!bill) {
                ADD_FAILURE() << "no bill opened";
                return;
            }
            steps(*bill);
            // If the steps leave the bill open, Yes is queued for the box that closing raises, and
            // the bill is cancelled so Collect or Refund can return.
            if (bill->isVisible()) {
                AnswerNextBox(qn::mrYes, texts);
                bill->SetModalResult(qn::mrCancel);
            }
        });
    }

    std::unique_ptr<qnhost::HostSession> host;
    QnRef<qnhost::PrivilegesService> privileges;
    QnRef<qnhost::DataPickerService> picker;
    // -1 until the chooser runs, so a look-up that was never shown is told apart from an empty
    // one.
    int listed = -1;
    // Texts of every answered box, in the order shown, across both bills of the test.
    QStringList texts;
};

TEST_P(AdminDepositTest, TheAdministratorCollectsForAPatientPickedAndRefundsFromTheRegister) {
    QString data;
    // Function 304 opens the deposit register; the data text is empty.
    Execute(304, 0, data);
    auto* reg = qobject_cast<TFrm_QNPatient_VBLYj*>(
        CasePackage()->FindWindowByClass(QStringLiteral("TFrm_QNPatient_VBLYj")));
    ASSERT_NE(reg, nullptr);
    // Pending events are processed so the register has finished opening before its state is read.
    QApplication::processEvents();
    EXPECT_FALSE(reg->Register().Operator().OnlyOwnWard);

    // The patient comes from the picker's first row; with continuation unticked one successful
    // Confirm closes the bill, and OK answers its success box.
    OnBill([&](Tfrm_QNpatient_VALYj_Edit& bill) {
        bill.PickPatient();
        EXPECT_FALSE(bill.NameEdit()->text().isEmpty());
        bill.ContinueBox()->setChecked(false);
        bill.AmountEdit()->setText(QStringLiteral("500"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(bill.Confirm());
    });
    reg->Collect();
    // Two or more rows offered shows the look-up was not narrowed to one ward's patients.
    EXPECT_GE(listed, 2) << "the patients in hospital";
    qndb::Connection& db = dm->MainConnection();
    // The administrator's own collections: rows whose BCE01 is his Empid and whose VBL05 is 0;
    // exactly one, holding 500.
    const qndb::RowSet mine =
        db.Run(QStringLiteral("SELECT VBL01, VBL13 FROM VBL1 WHERE BCE01 = ? AND VBL05 = 0"),
               {state.UserValues.value(QStringLiteral("Empid")).toInt()});
    ASSERT_EQ(mine.RowCount(), 1);
    const qint64 deposit = mine.Value(0, "VBL01").toLongLong();
    EXPECT_EQ(mine.Value(0, "VBL13").value<qn::Money>(), qn::Money::FromInteger(500));

    // Locate makes the deposit the register's current row, which RowState then describes.
    ASSERT_TRUE(reg->Register().List().Locate(QStringLiteral("VBL01"), deposit));
    EXPECT_TRUE(reg->Register().RowState().Refund);
    // OK answers the first box Confirm shows in the refund bill, the question that becomes
    // texts[1].
    OnBill([&](Tfrm_QNpatient_VALYj_Edit& bill) {
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(bill.Confirm());
    });
    reg->Refund();
    // The refund is one VBL1 row with VBL05 = 1 whose VBL01A points back at the deposit.
    EXPECT_EQ(db.Run(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1 AND VBL01A = ?"), {deposit})
                  .Value(0, 0)
                  .toInt(),
              1);
    // texts[0] is the collection's success box and texts[1] the refund question.
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("操作成功."));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("确定要作废单据号："))) << texts[1].toStdString();
    // Refunded, the collection is no longer offered for a refund.
    ASSERT_TRUE(reg->Register().List().Locate(QStringLiteral("VBL01"), deposit));
    EXPECT_FALSE(reg->Register().RowState().Refund);
    reg->close();
}

QN_DB_TEST_SUITE(AdminDepositTest);

} // namespace
