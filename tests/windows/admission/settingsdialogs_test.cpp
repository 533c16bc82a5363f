// The admission settings windows driven through their controls: "参数设置" refuses a prefix as long
// as its number and a length equal to the outpatient number's, and saves; "必输项目设置" opened
// from the registration's command saves its rows (or says why not) and the registration reads
// them again.

#include "package/features/admission/registrationrecord.h"
#include "package/features/admission/windows/admissionsettingsdialog.h"
#include "package/features/admission/windows/registrationwindow.h"
#include "package/features/admission/windows/requiredfieldsdialog.h"
#include "package/ui/msgboxanswers.h"
#include "tests/support/refusedparameter.h"
#include "tests/windows/editordriver.h"
#include "tests/windows/packagedatafixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Drives the admission settings windows through their named controls and checks what reaches the
// user parameter table. The fixture sets the script folder, logs the state's user in and empties
// the message-box answer queue before each test. Each test queues an answer with AnswerNextBox
// before the action that should raise a box, and collects the box texts in `texts`. TearDown then
// fails any test whose queued answer was never taken. Modal windows are reached through WhenModal
// handlers, which must be registered before the command that opens the window.
class SettingsDialogsTest : public PackageDataTest {
protected:
    void SetUp() override {
        PackageDataTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        session->SetUser(state.User, {});
        TMsgBoxAnswers::Clear();
    }
    void TearDown() override {
        // A queued answer left over means the window under test skipped a message the test counted
        // on; clearing afterwards keeps it from leaking into the next test.
        EXPECT_FALSE(TMsgBoxAnswers::Pending()) << "a message box expected by the test was not shown";
        TMsgBoxAnswers::Clear();
        PackageDataTest::TearDown();
    }
    // Looks the control up by object name anywhere under the window; a missing name records a
    // non-fatal failure naming it and returns null.
    template <typename T> T* Control(QWidget& window, const char* name) {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Returns the first button whose caption matches exactly, so two buttons with the same caption
    // resolve to the one found first.
    QPushButton* Button(QWidget& window, const QString& text) {
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    // Shared by every AnswerNextBox call in a test, so each test compares the whole sequence of
    // messages shown.
    QStringList texts;
};

TEST_P(SettingsDialogsTest, TheSettingsWindowChecksTheLengthsAndSaves) {
    // Stores an outpatient number length of 12, so that setting the ward length to 12 below makes
    // the two equal.
    dm->MainConnection().Run(QStringLiteral("INSERT INTO Sys_UserParameters(ProductID, ProgramID, ParamNo, "
                                            "Privilege, UserID, PName, PValue) VALUES(100, 103005, 40, 0, 0, "
                                            "'门诊号长度', '12')"));
    Tfrm_SetParameters window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("参数设置"));
    EXPECT_EQ(window.Pages()->currentIndex(), 0);
    EXPECT_EQ(window.Pages()->tabText(1), QStringLiteral("参数设置二"));
    EXPECT_TRUE(window.Pages()->widget(1)->findChild<QCheckBox*>(QStringLiteral("chk_LastInhos")));
    // The observation rule stays disabled until chk_MzlgAlone is ticked.
    EXPECT_FALSE(window.ObservationRule()->isEnabled());
    Control<QCheckBox>(window, "chk_MzlgAlone")->setChecked(true);
    EXPECT_TRUE(window.ObservationRule()->isEnabled());

    Control<QSpinBox>(window, "cse_WardLen")->setValue(12);
    Control<QCheckBox>(window, "CHK_VAA04")->setChecked(true);
    QStringList titles;
    AnswerNextBox(qn::mrOk, texts, &titles);
    // With 12 against the stored 12, the window refuses to close; result 0 means done did not
    // finish the dialog.
    window.done(qn::mrOk);
    EXPECT_EQ(window.result(), 0); // still open
    // Length 10 with the two-letter prefix "ZY" passes both checks, so this second done saves and
    // closes with mrOk.
    Control<QSpinBox>(window, "cse_WardLen")->setValue(10);
    Control<QLineEdit>(window, "cts_Pre")->setText(QStringLiteral("ZY"));
    AnswerNextBox(qn::mrOk, texts, &titles);
    window.done(qn::mrOk);
    EXPECT_EQ(window.result(), qn::mrOk);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("住院号长度不能与门诊号长度相同."),
                                  QStringLiteral("保存参数成功！")}));
    // The refusal is titled "提示", while the success box carries the application's display name.
    EXPECT_EQ(titles.value(0), QStringLiteral("提示"));
    EXPECT_EQ(titles.value(1), QApplication::applicationDisplayName());
    // Parameters 109 and 110 hold the accepted length and prefix; 107 and 117 read back "1" after
    // the two boxes ticked above.
    EXPECT_EQ(admission::Parameter(107), QStringLiteral("1"));
    EXPECT_EQ(admission::Parameter(109), QStringLiteral("10"));
    EXPECT_EQ(admission::Parameter(110), QStringLiteral("ZY"));
    EXPECT_EQ(admission::Parameter(117), QStringLiteral("1"));
}

TEST_P(SettingsDialogsTest, AFailedSaveKeepsTheSettingsWindowAndSaysWhy) {
    // Parameter 130 is made unstorable, so the save fails with the database's error text appended
    // to the window's own message.
    RefuseToStoreParameter(dm->MainConnection(), 130);
    Tfrm_SetParameters window;
    Control<QCheckBox>(window, "CHK_VAA04")->setChecked(true);
    AnswerNextBox(qn::mrOk, texts);
    window.done(qn::mrOk);
    EXPECT_EQ(window.result(), 0);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("保存配置信息失败."))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("磁盘已满")));
    // The test expects parameter 107 not to be stored by the failed save.
    EXPECT_TRUE(admission::Parameter(107).isEmpty());
}

// Leaving the prefix for anything but "取消" checks it against its number's length.
TEST_P(SettingsDialogsTest, APrefixAsLongAsItsNumberIsRefusedOnLeaving) {
    Tfrm_SetParameters window;
    // The window must be shown and active for the setFocus calls below to deliver real focus
    // changes.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Control<QSpinBox>(window, "cse_WardLen")->setValue(6);
    auto* prefix = Control<QLineEdit>(window, "cts_Pre");
    prefix->setFocus();
    QTest::keyClicks(prefix, QStringLiteral("ABCDEF"));
    // "ABCDEF" is six characters against a length of 6, yet moving to "取消" raises no message.
    Button(window, QStringLiteral("取消"))->setFocus();
    EXPECT_TRUE(texts.isEmpty());
    prefix->setFocus();
    QTest::keyClick(prefix, Qt::Key_Backspace);
    // Backspace then "G" gives "ABCDEG", still six characters, so leaving now for the checkbox
    // runs the check.
    QTest::keyClicks(prefix, QStringLiteral("G"));
    AnswerNextBox(qn::mrOk, texts);
    Control<QCheckBox>(window, "CHK_VAA04")->setFocus();
    EXPECT_EQ(texts, QStringList{QStringLiteral("住院号前缀长度不能大于或者等于住院号总长度。")});
    EXPECT_EQ(window.focusWidget(), prefix); // the cursor goes back to the prefix
    // Rejecting closes without the leave check running again.
    window.reject();
}

// The registration's command opens the window on its own settings; saving makes them the
// registration's, and the fixed rows stay required whatever "反选" does.
TEST_P(SettingsDialogsTest, TheRequiredFieldsWindowSavesWhatTheRegistrationReads) {
    Tfrm_QNPatient_VAE1New registration;
    bool checked = false;
    // The handler runs once the registration's command opens the window modally; `checked` proves
    // it did.
    WhenModal<Tfrm_InHosAllFields>([&](Tfrm_InHosAllFields& window) {
        checked = true;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("必输项目设置"));
        EXPECT_EQ(window.Fields().Program(), 104004);
        QTableWidget* table = window.Table();
        ASSERT_EQ(table->rowCount(), window.Fields().Rows().size());
        EXPECT_EQ(table->horizontalHeaderItem(Tfrm_InHosAllFields::ColDes)->text(),
                  QStringLiteral("输入名称"));
        EXPECT_TRUE(table->isColumnHidden(Tfrm_InHosAllFields::ColIme));
        // Page 1 shows the input method column and hides the required column; page 0 does the
        // opposite.
        window.Tabs()->setCurrentIndex(1);
        EXPECT_FALSE(table->isColumnHidden(Tfrm_InHosAllFields::ColIme));
        EXPECT_TRUE(table->isColumnHidden(Tfrm_InHosAllFields::ColSelected));
        window.Tabs()->setCurrentIndex(0);

        int name = -1;
        int identity = -1;
        // Each conditional keeps the earlier value unless the field matches, so -1 stays when a
        // field is absent and the assertions below stop the test.
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString field = window.Fields().Rows()[row].FieldName;
            name = field == QLatin1String("col_VAA05") ? row : name;
            identity = field == QLatin1String("col_VAA15") ? row : identity;
        }
        ASSERT_GE(name, 0);
        ASSERT_GE(identity, 0);
        // A fixed row's "必输" is not for clicking.
        EXPECT_FALSE(table->item(name, Tfrm_InHosAllFields::ColSelected)->flags() & Qt::ItemIsUserCheckable);
        // Ticking the cell updates the model row at once and paints its description red.
        table->item(identity, Tfrm_InHosAllFields::ColSelected)->setCheckState(Qt::Checked);
        EXPECT_TRUE(window.Fields().Rows()[identity].Selected);
        EXPECT_EQ(table->item(identity, Tfrm_InHosAllFields::ColDes)->foreground().color(), QColor(Qt::red));
        // Inverting clears the ticked identity row but leaves the fixed name row selected.
        Button(window, QStringLiteral("反选"))->click();
        EXPECT_FALSE(window.Fields().Rows()[identity].Selected);
        EXPECT_TRUE(window.Fields().Rows()[name].Selected);
        Button(window, QStringLiteral("全选"))->click();
        EXPECT_TRUE(window.Fields().Rows()[identity].Selected);
        // Clears the name row's input method choice before saving, to check that saving still goes
        // ahead with it empty.
        static_cast<QComboBox*>(table->cellWidget(name, Tfrm_InHosAllFields::ColIme))
            ->setCurrentText(QString());
        AnswerNextBox(qn::mrOk, texts);
        // Saving shows the success box answered above and closes the window.
        Button(window, QStringLiteral("保存"))->click();
        EXPECT_FALSE(window.isVisible());
    });
    registration.findChild<QAction*>(QStringLiteral("Action_RequiredFields"))->trigger();
    EXPECT_TRUE(checked);
    EXPECT_EQ(texts, QStringList{QStringLiteral("参数设置成功！")});
    // Exactly one wait text is shown and hidden once around the save.
    EXPECT_EQ(state.WaitTexts, QList<QString>{QStringLiteral("正在保存必输项目，请稍候……")});
    EXPECT_EQ(state.HideWaitCount, 1);
    // The registration read its settings again.
    ASSERT_TRUE(registration.FieldSettings().Layout(QStringLiteral("col_VAA15")));
    EXPECT_TRUE(registration.FieldSettings().Layout(QStringLiteral("col_VAA15"))->Required);
    EXPECT_TRUE(registration.FieldSettings().Layout(QStringLiteral("col_VAA05"))->Visible.value_or(false));
    EXPECT_TRUE(registration.findChild<QAction*>(QStringLiteral("Action_Param")));
}

TEST_P(SettingsDialogsTest, AFailedSaveOfTheRequiredFieldsIsToldAndTheCallerStillRefreshed) {
    // Parameter 201 is refused, so saving the required fields fails inside the window.
    RefuseToStoreParameter(dm->MainConnection(), 201);
    bool refreshed = false;
    WhenModal<Tfrm_InHosAllFields>([&](Tfrm_InHosAllFields& window) {
        EXPECT_EQ(window.Fields().Program(), 10400401);
        // The first row comes selected because of the caller's "col_IAA01" entry passed below, not
        // the catalogue default.
        EXPECT_TRUE(window.Fields().Rows()[0].Selected); // the caller's setting over the catalogue
        AnswerNextBox(qn::mrOk, texts);
        // Calls Save directly, without a button click.
        window.Save();
    });
    ShowRequiredFields(
        {QStringLiteral("col_IAA01=1;1;1;")}, {}, [&refreshed] { refreshed = true; }, 1);
    EXPECT_TRUE(refreshed);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("发生异常，数据保存失败。"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("磁盘已满")));
    EXPECT_EQ(state.HideWaitCount, 1);
    // No row for program 10400401 is left in the table after the failure.
    EXPECT_EQ(dm->MainConnection()
                  .Run(QStringLiteral("SELECT COUNT(*) FROM Sys_UserParameters WHERE ProgramID = 10400401"))
                  .Value(0, 0)
                  .toInt(),
              0);
}

// TEST_P cases run only once the suite is instantiated, which this macro is relied on to do.
QN_DB_TEST_SUITE(SettingsDialogsTest);

} // namespace
