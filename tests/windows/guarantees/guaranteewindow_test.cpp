// The guarantee window on demo stay 1: a clerk is refused an amount with letters, saves two
// guarantees (the patient's summary "多人担保" with the total), one without limit, and deletes
// them down to none; the commands follow the list.
#include "host/api/records.h"
#include "package/features/guarantees/windows/guaranteewindow.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace {

// Guarantor reads patient 1's VAA53, the summary the window writes on each save or delete; Type
// fills the guarantor and amount and saves at once.
class GuaranteeWindowTest : public DepositDeskWindowTest {
protected:
    QString Guarantor() {
        return dm->MainConnection()
            .Run(QStringLiteral("SELECT VAA53 FROM VAA1 WHERE VAA01 = 1"))
            .Value(0, 0)
            .toString();
    }
    void Type(Tfrm_QNPatient_VBN1& window, const QString& guarantor, const QString& amount) {
        window.GuarantorEdit()->setText(guarantor);
        window.AmountEdit()->setText(amount);
        window.Action(QStringLiteral("Action_Save"))->trigger();
    }
};

TEST_P(GuaranteeWindowTest, AClerkKeepsTheStaysGuarantees) {
    Tfrm_QNPatient_VBN1 window;
    window.AfterConstruction();
    window.Open(1, 1);
    // With no guarantee yet, only adding is offered.
    EXPECT_TRUE(window.Action(QStringLiteral("Action_Add"))->isEnabled());
    EXPECT_FALSE(window.Action(QStringLiteral("Action_Delete"))->isEnabled());

    QStringList texts;
    AnswerNextBox(qn::mrOk, texts);
    // The amount has a letter o among its digits, so the save is refused with a message and
    // nothing is listed.
    Type(window, QStringLiteral("陈建国"), QStringLiteral("50o0"));
    EXPECT_EQ(texts, QStringList{QStringLiteral("请填写担保金额！")});
    EXPECT_TRUE(window.Guarantees().List().IsEmpty());

    Type(window, QStringLiteral("陈建国"), QStringLiteral("5000"));
    EXPECT_EQ(Guarantor(), QStringLiteral("陈建国"));
    // A saved guarantee clears the guarantor edit for the next one.
    EXPECT_TRUE(window.GuarantorEdit()->text().isEmpty());
    // A temporary guarantee ends at a date, and has a limit.
    window.TemporaryBox()->click();
    // Temporary and unlimited exclude each other, and only a temporary guarantee enables its end
    // date.
    EXPECT_FALSE(window.UnlimitedBox()->isEnabled());
    EXPECT_TRUE(window.findChild<QDateTimeEdit*>()->isEnabled());
    window.TemporaryBox()->click();
    EXPECT_FALSE(window.findChild<QDateTimeEdit*>()->isEnabled());
    window.GuarantorEdit()->setText(QStringLiteral("陈晓梅"));
    // Without limit the amount is locked and filled with 999999999, and a second guarantor turns
    // the summary into 多人担保.
    window.UnlimitedBox()->click();
    EXPECT_FALSE(window.AmountEdit()->isEnabled());
    EXPECT_EQ(window.AmountEdit()->text(), QStringLiteral("999999999"));
    window.Action(QStringLiteral("Action_Save"))->trigger();
    EXPECT_EQ(Guarantor(), QStringLiteral("多人担保"));
    EXPECT_EQ(window.Guarantees().List().RowCount(), 2);
    // With two guarantees listed, Add is disabled and Delete enabled.
    EXPECT_FALSE(window.Action(QStringLiteral("Action_Add"))->isEnabled());
    EXPECT_TRUE(window.Action(QStringLiteral("Action_Delete"))->isEnabled());

    // Each confirmed delete removes one guarantee: after the first the summary is no longer 多人担保,
    // and after the second it is empty and Add returns.
    AnswerNextBox(qn::mrYes, texts);
    window.Action(QStringLiteral("Action_Delete"))->trigger();
    EXPECT_EQ(window.Guarantees().List().RowCount(), 1);
    EXPECT_NE(Guarantor(), QStringLiteral("多人担保"));
    AnswerNextBox(qn::mrYes, texts);
    window.Action(QStringLiteral("Action_Delete"))->trigger();
    EXPECT_TRUE(Guarantor().isEmpty());
    EXPECT_TRUE(window.Action(QStringLiteral("Action_Add"))->isEnabled());
    EXPECT_EQ(texts.last(), QStringLiteral("确实要删除此条记录吗？"));
}

QN_DB_TEST_SUITE(GuaranteeWindowTest);

} // namespace
