// The register's dialogs: the query keeps what was chosen and refuses to query nothing; the
// settings window saves its rows and says so.

#include "package/features/registers/windows/prepayparamdialog.h"
#include "package/features/registers/windows/yjquerydialog.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QButtonGroup>
#include <QCheckBox>

namespace {

using RegisterDialogsTest = DepositDeskWindowTest;

// The dialog shows the settings it was given and reads them back from its controls.
TEST_P(RegisterDialogsTest, TheQueryKeepsItsChoicesAndRefusesToQueryNothing) {
    Tfrm_YjQuery dialog;
    TYjQuerySettings chosen = TYjQuerySettings::Defaults(QDate(2026, 12, 1));
    chosen.Name = QStringLiteral("王建国");
    chosen.Operator = QStringLiteral("张敏");
    chosen.OperatorId = 2;
    chosen.Refunds = false;
    dialog.SetSettings(chosen);
    // Settings() reads the values back from the controls, not from a stored copy.
    const TYjQuerySettings shown = dialog.Settings();
    EXPECT_EQ(shown.Begin, chosen.Begin);
    EXPECT_EQ(shown.Name, chosen.Name);
    EXPECT_EQ(shown.OperatorId, 2);
    EXPECT_EQ(shown.Operator, QStringLiteral("张敏"));
    EXPECT_FALSE(shown.Refunds);

    // With both Collections and Refunds off, accepting is refused: a message box is shown and the
    // result stays 0.
    chosen.Collections = false;
    dialog.SetSettings(chosen);
    AnswerNextBox(qn::mrOk, texts);
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(texts, QStringList{QStringLiteral("收款记录或者退款记录至少选择一种！")});
    EXPECT_EQ(dialog.result(), 0); // still open
}

TEST_P(RegisterDialogsTest, TheSettingsAreSavedAndReadBack) {
    // Sets the session user before the dialog saves.
    session->SetUser(state.User, {});
    {
        TfrmQNPatient_Pre_Param dialog;
        // Button id 2 of the dialog's button group is read back later as crg_YjPrint = 2.
        dialog.findChild<QButtonGroup*>()->button(2)->setChecked(true);
        // Only the one matching checkbox is checked, so chk_AutoBank reads 1 and chk_Locate reads
        // 0.
        for (QCheckBox* check : dialog.findChildren<QCheckBox*>())
            check->setChecked(check->text() == QStringLiteral("预交款收取时自动调用银联结算"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(dialog.Save());
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("操作成功.")});
    TPrepayParams read;
    // A fresh TPrepayParams loads what Save wrote, after the dialog has been destroyed at the end
    // of its block.
    read.Load();
    EXPECT_EQ(read.Find(QStringLiteral("crg_YjPrint"))->Value, 2);
    EXPECT_EQ(read.Find(QStringLiteral("chk_AutoBank"))->Value, 1);
    EXPECT_EQ(read.Find(QStringLiteral("chk_Locate"))->Value, 0);
}

QN_DB_TEST_SUITE(RegisterDialogsTest);

} // namespace
