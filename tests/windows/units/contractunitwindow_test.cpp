// Function 302 opened through the package on the demo hospital: a clerk adds a unit to a class
// (a malformed postcode refused on its row), and the patient editor's employer picker offers it;
// a duplicate code and a failed save keep the unit dialog open and the list unchanged; the first
// class of an empty tree is a root class, and deleting it empties the tree.

#include "package/features/patient/windows/patienteditor.h"
#include "package/features/units/windows/classeditdialog.h"
#include "package/features/units/windows/contractunitwindow.h"
#include "package/features/units/windows/uniteditdialog.h"
#include "package/plugin/casepackage.h"
#include "package/ui/grids/datagrid.h"
#include "tests/support/fakeidcard.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QAction>
#include <QTreeWidget>

namespace {

class ContractUnitWindowTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        state.Providers.insert(QStringLiteral("IQNIDCard"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<fakehost::FakeIDCard>(new fakehost::FakeIDCard))));
        // The clerk holds the function and every command of it.
        auto rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        rights->OtherModuleRights = 1;
        rights->OtherActionRights = true;
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    }
    TFrmQNPatient_BAQ1& OpenWindow() {
        EXPECT_EQ(Execute(302), 1);
        auto* window = qobject_cast<TFrmQNPatient_BAQ1*>(
            CasePackage()->FindWindowByClass(QStringLiteral("TFrmQNPatient_BAQ1")));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    int Count(const QString& sql) { return dm->MainConnection().Run(sql).Value(0, 0).toInt(); }
    static void Trigger(TFrmQNPatient_BAQ1& window, const char* action) {
        QAction* command = window.Action(QString::fromLatin1(action));
        ASSERT_NE(command, nullptr) << action;
        command->trigger();
    }
    QnRef<fakehost::FakeDataPicker> picker;
};

TEST_P(ContractUnitWindowTest, AUnitAddedToAClassIsOfferedToThePatientEditor) {
    TFrmQNPatient_BAQ1& window = OpenWindow();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("合约单位管理"));
    EXPECT_EQ(window.Tree()->topLevelItemCount(), 2);
    window.ChooseClass(2);
    ASSERT_EQ(window.Data().Units().RecordCount(), 1);

    WhenModal<TFrmQNPatient_BAQ1_Edit>([&](TFrmQNPatient_BAQ1_Edit& dialog) {
        TQnEditorGrid& grid = *dialog.Grid();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("编辑"));
        EXPECT_EQ(grid.CurrentField(), QStringLiteral("BAQ02"));
        TypeInRow(grid, QStringLiteral("BAQ02"), QStringLiteral("DWQY02"));
        TypeInRow(grid, QStringLiteral("BAQ03"), QStringLiteral(" 东方化工有限公司 "));
        AnswerNextBox(qn::mrOk, texts);
        TypeInRow(grid, QStringLiteral("BAQ11"), QStringLiteral("31000"));
        TypeInRow(grid, QStringLiteral("BAQ11"), QStringLiteral("310000"));
        picker->QueuePick({{"ABU09", QStringLiteral("浙江省杭州市西湖区")}});
        dialog.PickAddress();
        AnswerNextBox(qn::mrOk, texts);
        dialog.done(qn::mrOk);
        EXPECT_FALSE(dialog.isVisible());
    });
    Trigger(window, "Action_Append");
    EXPECT_EQ(texts, (QStringList{"邮编[31000]格式有误,请检查.", "保存成功！"}));
    ASSERT_EQ(picker->Requests.size(), 1);
    EXPECT_EQ(picker->Requests[0].PickerNo, 598);
    EXPECT_EQ(picker->Requests[0].ListB, QVariantList{3});

    // The list holds the unit, current, as it was saved.
    TMemTable& units = window.Data().Units();
    EXPECT_EQ(units.RecordCount(), 2);
    EXPECT_EQ(units.FieldByName(QStringLiteral("BAQ03")).AsString(), QStringLiteral("东方化工有限公司"));
    const int id = units.FieldByName(QStringLiteral("BAQ01")).AsInteger();
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BAQ02 = 'DWQY02' AND BEC01 = 2 AND BAQ10 = "
                             "'浙江省杭州市西湖区' AND ABBRP = 'DFHGYXGS'")),
        1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'BAQ1'")), 1);

    // The employer picker (script 600) lists it, and the patient editor takes it from there.
    TMemTable offered;
    dm->OpenScriptToTable(offered, 600, false, true, false);
    ASSERT_TRUE(offered.Locate(QStringLiteral("BAQ01"), id));
    QVariantMap row;
    for (int i = 0; i < offered.FieldCount(); ++i)
        row.insert(offered.Field(i).FieldName(), offered.Field(i).Value());
    TfrmQNPatient_VAA1_New editor;
    editor.AfterConstruction();
    editor.SetPatient(3, 0, 0);
    editor.LoadPatient();
    picker->QueuePick(row);
    editor.PickFor(QStringLiteral("VAA47"));
    EXPECT_EQ(picker->Requests.last().PickerNo, 600);
    EXPECT_EQ(editor.Patient().FieldByName(QStringLiteral("VAA47")).AsString(),
              QStringLiteral("东方化工有限公司"));
    EXPECT_EQ(editor.Patient().FieldByName(QStringLiteral("BAQ01")).AsInteger(), id);
    EXPECT_EQ(editor.Patient().FieldByName(QStringLiteral("BAQ02")).AsString(), QStringLiteral("DWQY02"));

    // Deleting it asks first and takes it off the list.
    texts.clear();
    AnswerNextBox(qn::mrYes, texts);
    Trigger(window, "Action_Delete");
    EXPECT_EQ(texts, QStringList{"你确定删除合约单位[东方化工有限公司]吗？"});
    EXPECT_EQ(units.RecordCount(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BAQ02 = 'DWQY02'")), 0);
}

// A duplicate code is refused on its row; a save the database refuses is told and keeps the
// dialog open; leaving the edited dialog asks first; the list never takes the unsaved unit.
TEST_P(ContractUnitWindowTest, ARefusedOrFailedSaveKeepsTheDialogAndTheList) {
    TFrmQNPatient_BAQ1& window = OpenWindow();
    window.ChooseClass(2);
    WhenModal<TFrmQNPatient_BAQ1_Edit>([&](TFrmQNPatient_BAQ1_Edit& dialog) {
        TQnEditorGrid& grid = *dialog.Grid();
        TypeInRow(grid, QStringLiteral("BAQ02"), QStringLiteral("DWQY01"));
        TypeInRow(grid, QStringLiteral("BAQ03"), QStringLiteral("重复单位"));
        AnswerNextBox(qn::mrOk, texts);
        dialog.done(qn::mrOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(grid.CurrentField(), QStringLiteral("BAQ02"));

        TypeInRow(grid, QStringLiteral("BAQ02"), QStringLiteral("DWQY05"));
        // Another desk deletes the class meanwhile: the database refuses the unit.
        dm->MainConnection().Run(QStringLiteral("DELETE FROM BEC1 WHERE BEC01 = 2"));
        AnswerNextBox(qn::mrOk, texts);
        dialog.done(qn::mrOk);
        EXPECT_TRUE(dialog.isVisible());

        AnswerNextBox(qn::mrNo, texts);
        dialog.done(qn::mrCancel);
        EXPECT_TRUE(dialog.isVisible());
        AnswerNextBox(qn::mrYes, texts);
        dialog.done(qn::mrCancel);
        EXPECT_FALSE(dialog.isVisible());
    });
    Trigger(window, "Action_Append");
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("编码不能重复"));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("发生异常，保存失败！"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("合约单位分类[2]不存在."))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("当前数据处于编辑状态，确定不保存退出吗?"));
    EXPECT_EQ(window.Data().Units().RecordCount(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BAQ02 IN ('DWQY01', 'DWQY05')")), 1);
}

// In an empty tree only classes can be added; the first is a root class and shows as one.
TEST_P(ContractUnitWindowTest, TheFirstClassOfAnEmptyTreeIsARootClass) {
    dm->MainConnection().Run(QStringLiteral("DELETE FROM BAQ1"));
    dm->MainConnection().Run(QStringLiteral("DELETE FROM BEC1"));
    TFrmQNPatient_BAQ1& window = OpenWindow();
    EXPECT_EQ(window.Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(window.Action(QStringLiteral("Action_Append"))->isEnabled());
    EXPECT_FALSE(window.Action(QStringLiteral("Action_ClassDelete"))->isEnabled());

    WhenModal<TFrmQNPatient_BCE1_Edit>([&](TFrmQNPatient_BCE1_Edit& dialog) {
        TQnEditorGrid& grid = *dialog.Grid();
        EXPECT_EQ(grid.CurrentField(), QStringLiteral("BEC02"));
        TypeInRow(grid, QStringLiteral("BEC02"), QStringLiteral("QY"));
        TypeInRow(grid, QStringLiteral("BEC03"), QStringLiteral("企业"));
        AnswerNextBox(qn::mrOk, texts);
        dialog.done(qn::mrOk);
    });
    Trigger(window, "Action_ClassAppend");
    EXPECT_EQ(texts, QStringList{"保存成功！"});
    ASSERT_EQ(window.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(window.Tree()->topLevelItem(0)->text(0), QStringLiteral("企业"));
    EXPECT_EQ(Count(QStringLiteral("SELECT BEC01A FROM BEC1 WHERE BEC02 = 'QY'")), -1);
    EXPECT_TRUE(window.Action(QStringLiteral("Action_Append"))->isEnabled());

    texts.clear();
    AnswerNextBox(qn::mrYes, texts);
    Trigger(window, "Action_ClassDelete");
    EXPECT_EQ(texts, QStringList{"你确定删除合约单位分类[企业]吗?"});
    EXPECT_EQ(window.Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BEC1")), 0);
}

QN_DB_TEST_SUITE(ContractUnitWindowTest);

} // namespace
