// The patient register (function 300) and its merge window through the whole package: the
// categories and wards list the demo patients, a duplicate registration is folded into the kept
// patient from the merge window, and the patient editor chosen without a patient asks for one.
#include "package/core/qnapplication.h"
#include "package/features/patient/patientregister.h"
#include "package/features/patient/windows/patientcardwindow.h"
#include "package/features/patient/windows/patienteditor.h"
#include "package/features/patient/windows/patientmergewindow.h"
#include "package/features/patient/windows/patientregisterwindow.h"
#include "package/features/patient/windows/patientselectdialog.h"
#include "package/plugin/casepackage.h"
#include "package/ui/grids/datagrid.h"
#include "tests/support/fakegridconfig.h"
#include "tests/support/fakeidcard.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

class PatientRegisterWindowTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        rights->ModuleRights.insert(QnApplication().ModuleName() + QStringLiteral(";300"), 1);
        rights->ModuleRights.insert(QnApplication().ModuleName() + QStringLiteral(";309"), 1);
        rights->ModuleRights.insert(QnApplication().ModuleName() + QStringLiteral(";306"), 1);
        for (const char* action : {"Action_Modify", "Action_Filter", "Action_ZylgToZy", "Action_Merge",
                                   "Action_InHos", "Act_BlackList", "Act_BlackList_Cancel", "Action_Stop",
                                   "Action_Refresh", "Action_Card", "Action_UndoMerge"})
            rights->ActionRights.insert(QString::fromLatin1(action), true);
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
        state.Providers.insert(
            QStringLiteral("IQNIDCard"),
            QnRef<IQNExtention>(new fakehost::FakeProvider(QnRef<IQNUnknown>(new fakehost::FakeIDCard))));
    }
    QList<qint64> Ids(TMemTable& table) {
        QList<qint64> ids;
        const int id = table.FieldIndex(QStringLiteral("VAA01"));
        for (int i = 0; i < table.RowCount(); ++i)
            ids.append(table.RowValue(i, id).toLongLong());
        return ids;
    }
    QVariant Scalar(const QString& sql) { return dm->MainConnection().Run(sql).Value(0, 0); }
    QnRef<fakehost::FakePrivileges> rights;
};

TEST_P(PatientRegisterWindowTest, TheRegisterListsPatientsByCategoryAndWard) {
    ASSERT_EQ(Execute(300), qn::ResultDone);
    auto* window = qobject_cast<TFrmQNPatient_VAA1*>(
        CasePackage()->FindWindowByClass(QStringLiteral("TFrmQNPatient_VAA1")));
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    TPatientRegister& reg = window->Register();
    EXPECT_EQ(window->Tabs()->currentIndex(), TPatientRegister::InHospital);
    const QList<qint64> admitted = Ids(reg.List());
    EXPECT_EQ(admitted.size(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM VAE1 WHERE VAE26 IS NULL")).toInt());
    EXPECT_TRUE(window->WardTree()->isVisible());
    EXPECT_FALSE(window->Action(QStringLiteral("Action_InHos"))->isVisible());

    window->Tabs()->setCurrentIndex(TPatientRegister::AllPatients);
    EXPECT_FALSE(window->WardTree()->isVisible());
    // The demo patients were registered at the seeding, within the last week.
    EXPECT_EQ(reg.List().RowCount(), Scalar(QStringLiteral("SELECT COUNT(*) FROM VAA1")).toInt());

    // The payment method by its name, on every way the list is loaded.
    const QString payment =
        Scalar(QStringLiteral("SELECT j.ABJ02 FROM VAA1 a JOIN ABJ1 j ON j.ABJ01 = a.ABJ01 "
                              "WHERE a.VAA01 = 1"))
            .toString();
    ASSERT_FALSE(payment.isEmpty());
    ASSERT_TRUE(reg.List().Locate(QStringLiteral("VAA01"), 1));
    EXPECT_EQ(reg.List().FieldByName(QStringLiteral("ABJ02")).AsString(), payment);
    // The footer counts the patients listed, under the id and the inpatient number.
    TQnDataGrid* grid = window->Grid();
    const QString count = QString::number(reg.List().RowCount());
    EXPECT_TRUE(grid->FooterVisible());
    EXPECT_EQ(grid->FooterText(grid->ColumnOf(QStringLiteral("VAA01"))), QStringLiteral("共有病人:"));
    EXPECT_EQ(grid->FooterText(grid->ColumnOf(QStringLiteral("VAA04"))), count + QStringLiteral("位"));

    window->Tabs()->setCurrentIndex(TPatientRegister::InHospital);
    const int ward = int(Scalar(QStringLiteral("SELECT MIN(BCK01A) FROM VAE1")).toLongLong());
    window->ChooseWard(ward);
    EXPECT_EQ(reg.Ward(), ward);
    EXPECT_FALSE(Ids(reg.List()).isEmpty());
    for (const qint64 id : Ids(reg.List()))
        EXPECT_TRUE(admitted.contains(id));
    EXPECT_NE(reg.List().FindField(QStringLiteral("ABJ02")), nullptr); // the named query's list too
    window->Tabs()->setCurrentIndex(TPatientRegister::Outpatients);
    EXPECT_EQ(reg.Ward(), -1); // a new tab clears the ward
    window->close();
}

// A page's own actions still need their rights; the black-list actions need theirs defined.
TEST_P(PatientRegisterWindowTest, ThePagesActionsFollowTheRights) {
    rights->ActionRights.insert(QStringLiteral("Action_InHos"), false);
    rights->ActionRights.remove(QStringLiteral("Act_BlackList_Cancel")); // not defined at all
    rights->OtherActionRights = true; // every other action, defined or not, is granted
    ASSERT_EQ(Execute(300), qn::ResultDone);
    auto* window = qobject_cast<TFrmQNPatient_VAA1*>(
        CasePackage()->FindWindowByClass(QStringLiteral("TFrmQNPatient_VAA1")));
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    window->Tabs()->setCurrentIndex(TPatientRegister::Discharged);
    EXPECT_FALSE(window->Action(QStringLiteral("Action_InHos"))->isVisible());
    window->Tabs()->setCurrentIndex(TPatientRegister::Observation);
    EXPECT_TRUE(window->Action(QStringLiteral("Action_ZylgToZy"))->isVisible());
    EXPECT_TRUE(window->Action(QStringLiteral("Act_BlackList"))->isVisible());
    EXPECT_FALSE(window->Action(QStringLiteral("Act_BlackList_Cancel"))->isVisible());
    window->close();
}

// The selection dialog lists nothing until the clerk chooses a category, though its category
// list has the focus when it opens.
TEST_P(PatientRegisterWindowTest, TheSelectionListsNothingBeforeACategoryIsChosen) {
    TFrm_QNPatient_SelPat dialog;
    dialog.SetCondition(QStringLiteral(" and 1=1"));
    dialog.show();
    QApplication::processEvents();
    QListWidget* categories = dialog.findChild<QListWidget*>();
    ASSERT_NE(categories, nullptr);
    categories->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog.List().RowCount(), 0);
    categories->setCurrentRow(TPatientRegister::AllPatients);
    EXPECT_GT(dialog.List().RowCount(), 0);
    // The person's nationality, nation, region, education, occupation and standing are listed;
    // "定位" finds in the list.
    for (const char* column : {"ACC02", "ABQ02", "VAA31", "VAA38", "AAT02", "ACM02"})
        EXPECT_GE(dialog.Grid()->ColumnOf(QString::fromLatin1(column)), 0) << column;
    QStringList commands;
    for (QAction* a : dialog.findChildren<QAction*>())
        commands.append(a->text());
    EXPECT_TRUE(commands.contains(QStringLiteral("定位")));
}

// The black list through the host's prompt (cancelled, empty, then a remark), and an
// observation stay made an admission after the clerk says yes.
TEST_P(PatientRegisterWindowTest, BlackListAndConversionFromTheRegister) {
    qndb::Connection& db = dm->MainConnection();
    db.Run(QStringLiteral("UPDATE VAE1 SET VAE04 = 2 WHERE VAA01 = 2"));
    ASSERT_EQ(Execute(300), qn::ResultDone);
    auto* window = qobject_cast<TFrmQNPatient_VAA1*>(
        CasePackage()->FindWindowByClass(QStringLiteral("TFrmQNPatient_VAA1")));
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    window->Tabs()->setCurrentIndex(TPatientRegister::Observation);
    ASSERT_TRUE(window->Action(QStringLiteral("Action_ZylgToZy"))->isVisible());
    ASSERT_TRUE(window->Register().List().Locate(QStringLiteral("VAA01"), 2));

    const auto marks = [&] {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM VDF1 WHERE VAA01 = 2")).toInt();
    };
    window->Action(QStringLiteral("Act_BlackList"))->trigger(); // the prompt cancelled
    EXPECT_EQ(marks(), 0);
    state.InputAnswers.enqueue({true, QStringLiteral("  ")});
    AnswerNextBox(qn::mrOk, texts); // "备注信息不能为空。"
    window->Action(QStringLiteral("Act_BlackList"))->trigger();
    EXPECT_EQ(marks(), 0);
    state.InputAnswers.enqueue({true, QStringLiteral("欠费未结")});
    AnswerNextBox(qn::mrOk, texts); // "标记成功！"
    window->Action(QStringLiteral("Act_BlackList"))->trigger();
    EXPECT_EQ(marks(), 1);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("备注信息不能为空。"), QStringLiteral("标记成功！")}));
    EXPECT_TRUE(state.Prompts.contains(QStringLiteral("备注：")));

    AnswerNextBox(qn::mrYes, texts); // "确实要将病人…转为住院病人吗？"
    window->Action(QStringLiteral("Action_ZylgToZy"))->trigger();
    EXPECT_TRUE(texts.last().endsWith(QStringLiteral("转为住院病人吗？"))) << texts.last().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAE04 FROM VAE1 WHERE VAA01 = 2")).toInt(), 0);
    EXPECT_FALSE(window->Register().List().Locate(QStringLiteral("VAA01"), 2)); // no longer an observation
    window->close();
}

TEST_P(PatientRegisterWindowTest, ADuplicateIsMergedFromTheMergeWindow) {
    dm->MainConnection().Run(
        QStringLiteral("INSERT INTO VAA1(VAA01, VAA05, ABW01, VAA75) SELECT 101, VAA05, ABW01, "
                       "VAA75 FROM VAA1 WHERE VAA01 = 1"));
    Tfrm_QNPatient_PatMerge window;
    window.AfterConstruction();
    window.SetKept(1);
    EXPECT_EQ(window.ConditionBox()->currentData().toString(), QStringLiteral("姓名"));
    AnswerNextBox(qn::mrOk, texts); // no candidates yet
    EXPECT_FALSE(window.DoMerge());
    window.SmartMatch();
    ASSERT_EQ(window.Merge().Candidates().RowCount(), 1);
    window.ToggleCurrent();
    AnswerNextBox(qn::mrOk, texts); // "合并成功."
    EXPECT_TRUE(window.DoMerge());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("当前没有要合并的病人！"));
    EXPECT_EQ(texts[1], QStringLiteral("合并成功."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MergedInto FROM VAA1 WHERE VAA01 = 101")).toLongLong(), 1);
}

// The selection dialog lists a first page and the next as the clerk scrolls to the end, and says
// how many it listed, whether more follow, and when nothing was found.
TEST_P(PatientRegisterWindowTest, TheSelectionListsPageByPage) {
    dm->MainConnection().Run(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
                       "INSERT INTO VAA1(VAA01, VAA05) SELECT 1000 + i, '翻页' || i FROM n"));
    TFrm_QNPatient_SelPat dialog;
    dialog.SetCondition(QStringLiteral(" and 1=1"));
    dialog.ChooseCategory(0);
    const int all = 450 + 7;
    EXPECT_EQ(dialog.List().RowCount(), TPatientRegister::PageRows);
    EXPECT_TRUE(dialog.HasMore());
    EXPECT_EQ(dialog.CountLabel()->text(), QStringLiteral("已列出200位病人，滚动到末尾列出更多"));
    dialog.show();
    QTableView* view = dialog.Grid()->View();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    EXPECT_EQ(dialog.List().RowCount(), 2 * TPatientRegister::PageRows);
    dialog.LoadMore();
    EXPECT_EQ(dialog.List().RowCount(), all);
    EXPECT_FALSE(dialog.HasMore());
    EXPECT_EQ(dialog.CountLabel()->text(), QStringLiteral("共%1位病人").arg(all));
    dialog.SetCondition(QStringLiteral(" and VAA05 = '没有这个人'"));
    dialog.Refresh();
    EXPECT_EQ(dialog.CountLabel()->text(), QStringLiteral("没有符合条件的病人."));
}

// Each of the merge window's grids has the layout popup, and the layout saved for a grid is applied
// to that grid when the window shows a patient.
TEST_P(PatientRegisterWindowTest, TheMergeWindowsGridsKeepTheirLayouts) {
    auto config = fakehost::RegisterGridConfig(state);
    config->Layouts[QStringLiteral("Qn.Patient|Tfrm_QNPatient_PatMerge|cxGridMerge")] =
        QStringLiteral("<Root Fixed=\"0\"><CustomFilter/><Ie Name=\"姓名\" Visible=\"0\"/></Root>");
    Tfrm_QNPatient_PatMerge window;
    window.AfterConstruction();
    window.SetKept(1);
    for (TQnDataGrid* grid : {window.KeptGrid(), window.CandidateGrid()}) {
        QStringList captions;
        for (QAction* a : grid->View()->actions())
            if (!a->text().isEmpty())
                captions.append(a->text());
        EXPECT_EQ(captions, (QStringList{QStringLiteral("表格设置"), QStringLiteral("删除表格设置"),
                                         QStringLiteral("自动宽度")}));
    }
    const auto visible = [](TQnDataGrid* grid) {
        const int name = grid->ColumnOf(QStringLiteral("姓名"));
        return name >= 0 && grid->Column(name).Visible;
    };
    EXPECT_TRUE(visible(window.KeptGrid()));
    EXPECT_FALSE(visible(window.CandidateGrid()));
}

// The kept patient's card shows the stay the merge brought and the merge; undone from the card,
// both records are as they were.
TEST_P(PatientRegisterWindowTest, TheCardShowsTheMergeAndUndoesIt) {
    qndb::Connection& db = dm->MainConnection();
    db.Run(QStringLiteral(
        "INSERT INTO VAA1(VAA01, VAA05, ABW01, VAA75) SELECT 101, VAA05, ABW01, VAA75 FROM VAA1 "
        "WHERE VAA01 = 1"));
    db.Run(
        QStringLiteral("INSERT INTO VAE1(VAE01, VAA01, VAA04, VAE11, VAE19, VAE26, VAE44) VALUES(901, 101, "
                       "'Z901', '2025-01-02 08:00:00', 2, '2025-01-09 08:00:00', 3)"));
    const auto state = [&] {
        QString text;
        for (const char* sql :
             {"SELECT VAA01, VAA61, MergedInto FROM VAA1 WHERE VAA01 IN (1, 101) ORDER BY VAA01",
              "SELECT VAE01, VAA01 FROM VAE1 ORDER BY VAE01"})
            for (const QVariantList& r : db.Run(QString::fromLatin1(sql)).rows)
                for (const QVariant& v : r)
                    text += v.toString() + u',';
        return text;
    };
    const QString before = state();
    Tfrm_QNPatient_PatMerge merge;
    merge.AfterConstruction();
    merge.SetKept(1);
    merge.SmartMatch();
    merge.ToggleCurrent();
    AnswerNextBox(qn::mrOk, texts); // "合并成功."
    ASSERT_TRUE(merge.DoMerge());

    Tfrm_QNPatient_PatInfo card;
    card.AfterConstruction();
    card.SetParams(QStringLiteral("1"));
    TPatientCard& c = card.Card();
    ASSERT_TRUE(c.Stays().Locate(QStringLiteral("VAE01"), 901));
    EXPECT_EQ(c.Stays().FieldByName(QStringLiteral("原病人ID")).AsInteger(), 101);
    ASSERT_EQ(c.Merges().RowCount(), 1);
    EXPECT_EQ(c.Merges().FieldByName(QStringLiteral("被合并病人ID")).AsInteger(), 101);
    EXPECT_TRUE(card.UndoButton()->isEnabled());
    EXPECT_EQ(card.Fields()->item(1, 1)->text(),
              db.Run(QStringLiteral("SELECT VAA05 FROM VAA1 WHERE VAA01 = 1")).Value(0, 0).toString());

    AnswerNextBox(qn::mrYes, texts); // "确实要撤销病人最近一次的合并吗？"
    AnswerNextBox(qn::mrOk, texts);  // "已撤销合并."
    card.UndoMerge();
    EXPECT_EQ(texts.size(), 3) << texts.join(u'|').toStdString();
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(card.UndoButton()->isEnabled());
    EXPECT_FALSE(c.Stays().Locate(QStringLiteral("VAE01"), 901));
}

// After a merge the kept patient may hold two stays of one number: the card lists both, told
// apart by their inpatient numbers, and shows the one chosen.
TEST_P(PatientRegisterWindowTest, TheCardTellsTwoStaysOfOneNumberApart) {
    qndb::Connection& db = dm->MainConnection();
    const int number =
        int(db.Run(QStringLiteral("SELECT MIN(VAE19) FROM VAE1 WHERE VAA01 = 1")).Value(0, 0).toInt());
    db.Run(QStringLiteral("INSERT INTO VAE1(VAE01, VAA01, VAA04, VAE11, VAE19, VAE26, VAE44) VALUES(902, 1, "
                          "'Z902', '2025-02-02 08:00:00', ?, '2025-02-09 08:00:00', 3)"),
           {number});
    Tfrm_QNPatient_PatInfo card;
    card.AfterConstruction();
    card.SetParams(QStringLiteral("1"));
    QComboBox* box = card.StayBox();
    QStringList same;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(QString::number(number) + QStringLiteral("  ")))
            same.append(box->itemText(i));
    ASSERT_EQ(same.size(), 2) << box->count();
    EXPECT_NE(same[0], same[1]);
    const int second = box->findData(902);
    ASSERT_GE(second, 0);
    box->setCurrentIndex(second);
    emit box->activated(second);
    EXPECT_EQ(card.Card().Visit(), 902);
    EXPECT_EQ(card.Card().Row().FieldByName(QStringLiteral("VAE01")).AsLargeInt(), 902);
}

// The card from the function tree, with no patient, asks for one first; cancelled, nothing opens.
TEST_P(PatientRegisterWindowTest, TheCardWithoutAPatientAsksForOne) {
    WhenModal<TFrm_QNPatient_SelPat>([](TFrm_QNPatient_SelPat& dialog) { dialog.reject(); });
    EXPECT_EQ(Execute(306), qn::ResultNothing);
    EXPECT_EQ(CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_QNPatient_PatInfo")), nullptr);
    qint64 chosen = 0;
    WhenModal<TFrm_QNPatient_SelPat>([&chosen](TFrm_QNPatient_SelPat& dialog) {
        dialog.SetCondition(QStringLiteral(" and 1=1 "));
        dialog.ChooseCategory(0);
        dialog.List().First();
        chosen = dialog.Chosen();
        dialog.accept();
    });
    EXPECT_EQ(Execute(306), qn::ResultDone);
    auto* card = qobject_cast<Tfrm_QNPatient_PatInfo*>(
        CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_QNPatient_PatInfo")));
    ASSERT_NE(card, nullptr);
    EXPECT_GT(chosen, 0);
    EXPECT_EQ(card->Card().Patient(), chosen);
    card->close();
}

TEST_P(PatientRegisterWindowTest, TheEditorWithoutAPatientAsksForOne) {
    // Cancelled: nothing opens and nothing is reported.
    WhenModal<TFrm_QNPatient_SelPat>([](TFrm_QNPatient_SelPat& dialog) { dialog.reject(); });
    EXPECT_EQ(Execute(309), qn::ResultNothing);
    EXPECT_EQ(CasePackage()->FindWindowByClass(QStringLiteral("TfrmQNPatient_VAA1_New")), nullptr);

    // Chosen: the editor opens on that patient.
    qint64 chosen = 0;
    qint64 edited = 0;
    WhenModal<TFrm_QNPatient_SelPat>([&chosen, &edited](TFrm_QNPatient_SelPat& dialog) {
        dialog.SetCondition(QStringLiteral(" and 1=1 "));
        dialog.ChooseCategory(0);
        dialog.List().Last();
        chosen = dialog.Chosen();
        // The editor opens modally on the chosen patient; the test closes it.
        WhenModal<TfrmQNPatient_VAA1_New>([&edited](TfrmQNPatient_VAA1_New& editor) {
            edited = editor.PatientId();
            editor.SetModalResult(qn::mrCancel);
        });
        dialog.accept();
    });
    Execute(309);
    EXPECT_GT(chosen, 0);
    EXPECT_EQ(edited, chosen);
}

QN_DB_TEST_SUITE(PatientRegisterWindowTest);

} // namespace
