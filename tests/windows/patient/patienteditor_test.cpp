// The patient editor's behaviour on its window: layout, derived values, the card reader, pickers,
// the checks before saving, the display modes and the question on leaving unsaved edits.

#include "tests/windows/patient/patienteditorfixture.h"

#include "package/ui/animatecontrol.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace {

TEST_P(PatientEditorTest, ShowsThePatientInItsRowsAndDictionaries) {
    // Patient 1 opens in modify mode with the name row focused. The category is looked up by its
    // caption exactly as it stands, trailing space included.
    TfrmQNPatient_VAA1_New& w = Open(1);
    TQnEditorGrid& grid = *w.Grid();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("病人信息-[修改]"));
    EXPECT_EQ(Text("VAA05"), QStringLiteral("王建国"));
    EXPECT_EQ(grid.CurrentField(), QStringLiteral("VAA05"));
    EXPECT_EQ(grid.CategoryOf(QStringLiteral("家庭信息 ")), w.Categories().family);
    EXPECT_FALSE(grid.IsShown(w.Categories().vip));
    EXPECT_FALSE(grid.IsShown(w.Categories().prepay));
    // The sex shows its name, stores its code; every dictionary has its rows.
    EXPECT_EQ(qobject_cast<QComboBox*>(grid.Editor(QStringLiteral("ABW01")))->currentText(),
              QStringLiteral("男"));
    // Each dictionary the editor lists must have loaded at least one row from the seeded tables.
    for (const TPatientDictionary& d : PatientDictionaries())
        EXPECT_GT(w.Dictionary(d.scriptNo).RecordCount(), 0) << d.scriptNo;
    // The unit stands beside the age, and the required rows are 姓名, 年龄 and 病人类别.
    EXPECT_EQ(grid.RowState(grid.RowOf(QStringLiteral("AAU01"))).CompanionOf,
              grid.RowOf(QStringLiteral("VAA10")));
    // Required captions are collected in grid order, so the expected list also fixes their order.
    QStringList required;
    for (int i = 0; i < grid.ItemCount(); ++i) {
        if (grid.RowState(i).Required)
            required << grid.RowDef(i).Caption;
    }
    EXPECT_EQ(required, (QStringList{"姓名", "年龄", "病人类别"}));
    EXPECT_EQ(reader->Opened, QStringList{"Default"});
}

TEST_P(PatientEditorTest, HostParametersHideMenusMemberCardAndInpatientNumber) {
    // The host's parameters come as CRLF-separated key=value pairs, and the fixture ignores the id
    // argument when parameters are given, so VAA01=2 alone picks patient 2; the same parameters
    // hide the menus and the member card and inpatient number rows.
    TfrmQNPatient_VAA1_New& w = Open(0, QStringLiteral("VAA01=2\r\nVAA07=12"));
    EXPECT_EQ(w.PatientId(), 2);
    EXPECT_EQ(w.Mode(), QStringLiteral("Modify"));
    EXPECT_EQ(Text("VAA05"), QStringLiteral("陈志明"));
    EXPECT_TRUE(w.ShowMenuButton()->isHidden());
    EXPECT_TRUE(w.InputMenuButton()->isHidden());
    EXPECT_FALSE(w.Grid()->IsShown(w.Grid()->RowOf(QStringLiteral("VAA04"))));
    EXPECT_FALSE(w.Grid()->IsShown(w.Grid()->RowOf(QStringLiteral("VAA02"))));
}

TEST_P(PatientEditorTest, BirthDateGivesTheAgeAndTheAgeGivesTheBirthDate) {
    Open(1);
    // Both clocks read 1 June 2024, so a birth on 20 May 2024 gives 12 days and the unit becomes
    // D. The edit is posted on leaving the row, so the table is back in browse state.
    Type(QStringLiteral("VAA12"), QStringLiteral("2024-5-20"));
    EXPECT_EQ(Value("VAA10").toInt(), 12);
    EXPECT_EQ(Text("AAU01"), QStringLiteral("D"));
    EXPECT_EQ(editor->Patient().State(), dsBrowse);

    // For a birth on 7 March 1990, the birthday has passed by June, so 2024 - 1990 gives 34 years.
    Type(QStringLiteral("VAA12"), QStringLiteral("1990-03-07"));
    EXPECT_EQ(Value("VAA10").toInt(), 34);
    EXPECT_EQ(Text("AAU01"), QStringLiteral("Y"));

    // A new age moves the birth date back from the server's day in the row's unit.
    Type(QStringLiteral("VAA10"), QStringLiteral("40"));
    // 40 years back from 1 June 2024 gives 1 June 1984; day and month come from the server's day,
    // not from the old birth date.
    EXPECT_EQ(editor->Patient().FieldByName(QStringLiteral("VAA12")).AsDateTime().date(), QDate(1984, 6, 1));
}

TEST_P(PatientEditorTest, RefusesBadDatesAndAges) {
    Open(1);
    const QDateTime before = editor->Patient().FieldByName(QStringLiteral("VAA12")).AsDateTime();
    const int age = Value("VAA10").toInt();
    // Two answers are queued, one per refusal, in the order the boxes show. Both refused values
    // leave the stored date and age as they were.
    Answer(qn::mrOk);
    Type(QStringLiteral("VAA12"), QStringLiteral("1990-02-30"));
    Answer(qn::mrOk);
    Type(QStringLiteral("VAA10"), QStringLiteral("151"));
    EXPECT_EQ(texts, (QStringList{"日期[1990-02-30]格式有误！", "年龄[151]超出有效范围.范围1～150."}));
    EXPECT_EQ(editor->Patient().FieldByName(QStringLiteral("VAA12")).AsDateTime(), before);
    EXPECT_EQ(Value("VAA10").toInt(), age);
}

TEST_P(PatientEditorTest, UnitChangeToYearsKeepsMonthAndDay) {
    Open(1); // born 15 March 1978
    TQnEditorGrid& grid = *editor->Grid();
    auto* unit = qobject_cast<QComboBox*>(grid.Editor(QStringLiteral("AAU01")));
    Type(QStringLiteral("VAA10"), QStringLiteral("3"));
    // Months: three months back from the server's day.
    unit->setCurrentIndex(unit->findData(QStringLiteral("M")));
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it as the clerk's pick would.
    emit unit->activated(unit->currentIndex());
    EXPECT_EQ(Text("AAU01"), QStringLiteral("M"));
    EXPECT_EQ(editor->Patient().FieldByName(QStringLiteral("VAA12")).AsDateTime().date(), QDate(2024, 3, 1));
    // Back to years: the year follows the age, month and day stay; 29 February in a common year
    // becomes 28 February.
    TMemTable& row = editor->Patient();
    // Birth date and age are set through the table itself, bypassing the grid's checks, to reach
    // 29 February 2000 with age 30.
    row.Edit();
    row.FieldByName(QStringLiteral("VAA12")).SetAsDateTime(QDateTime(QDate(2000, 2, 29), QTime(0, 0)));
    row.FieldByName(QStringLiteral("VAA10")).SetAsInteger(30);
    row.Post();
    unit->setCurrentIndex(unit->findData(QStringLiteral("Y")));
    emit unit->activated(unit->currentIndex());
    EXPECT_EQ(Text("AAU01"), QStringLiteral("Y"));
    // 1 June 2024 minus 30 years is 1994, which has no 29 February, so the day drops to 28.
    EXPECT_EQ(row.FieldByName(QStringLiteral("VAA12")).AsDateTime().date(), QDate(1994, 2, 28));
}

TEST_P(PatientEditorTest, LeavingTheIdentityNumberDecodesIt) {
    Open(3);
    // The trailing lowercase x is stored upper-cased. The decoded birth date, 31 December 1949,
    // gives 74 years on 1 June 2024, and the sex row takes the decoded code.
    Type(QStringLiteral("VAA15"), QStringLiteral("11010519491231002x"));
    EXPECT_EQ(reader->Decoded, QStringList{"11010519491231002x"});
    EXPECT_EQ(Text("VAA15"), QStringLiteral("11010519491231002X"));
    EXPECT_EQ(editor->Patient().FieldByName(QStringLiteral("VAA12")).AsDateTime().date(),
              QDate(1949, 12, 31));
    EXPECT_EQ(Value("VAA10").toInt(), 74);
    EXPECT_EQ(Text("ABW01"), QStringLiteral("2"));
    // Now the birth date must agree with the decoded number.
    Answer(qn::mrOk);
    Type(QStringLiteral("VAA12"), QStringLiteral("1950-01-01"));
    EXPECT_EQ(texts, QStringList{"出生日期与身份证上出生日期不符，请检查！"});
    EXPECT_EQ(editor->Patient().FieldByName(QStringLiteral("VAA12")).AsDateTime().date(),
              QDate(1949, 12, 31));
}

// A stored number alone does not hold the birth date: nothing was read or decoded in this window.
TEST_P(PatientEditorTest, StoredNumberWithoutReadAllowsBirthDateEdit) {
    Open(1);
    ASSERT_FALSE(Text("VAA15").isEmpty());
    IQNIDCardInfo other;
    // The fake reader decodes a number, but not for this editor, so nothing holds the birth date
    // and no box is shown.
    reader->DecodeIdNumber(QStringLiteral("310104199201080823"), 0, other); // another window's decode
    Type(QStringLiteral("VAA12"), QStringLiteral("1978-03-16"));
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(editor->Patient().FieldByName(QStringLiteral("VAA12")).AsDateTime().date(), QDate(1978, 3, 16));
}

TEST_P(PatientEditorTest, ReadingACardFillsNameNumberAndBirth) {
    Open(1);
    // For a birth on 8 August 1988, the birthday is still ahead on 1 June 2024, so the age is 35.
    reader->Cards.enqueue(
        reader->Card(QStringLiteral("周晓梅"), QStringLiteral("320102198808080023"), QStringLiteral("回")));
    editor->ReadCardAction()->trigger();
    EXPECT_EQ(Text("VAA05"), QStringLiteral("周晓梅"));
    EXPECT_EQ(Text("VAA15"), QStringLiteral("320102198808080023"));
    EXPECT_EQ(Text("ABQ02"), QStringLiteral("回"));
    EXPECT_EQ(Value("VAA10").toInt(), 35);
    EXPECT_EQ(Text("ABBRP"), QStringLiteral("ZXM")); // abbreviations follow the name on every post
    EXPECT_EQ(editor->ReadCardAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // No card on the reader: nothing changes, nothing is said.
    editor->ReadCardAction()->trigger();
    EXPECT_EQ(Text("VAA05"), QStringLiteral("周晓梅"));
}

TEST_P(PatientEditorTest, PickersCopyThePickedRow) {
    Open(3);
    // The company pick copies the picked row's id, name, postcode and account into the patient's
    // own columns.
    picker->QueuePick({{"BAQ01", 2},
                       {"BAQ02", "U002"},
                       {"BAQ03", "华南制造有限公司"},
                       {"BAQ08", "020-88880000"},
                       {"BAQ10", "广州市黄埔区"},
                       {"BAQ11", "510700"},
                       {"BAQ12", "工商银行"},
                       {"BAQ13", "6222000011112222"}});
    editor->PickFor(QStringLiteral("VAA47"));
    EXPECT_EQ(Value("BAQ01").toInt(), 2);
    EXPECT_EQ(Text("VAA47"), QStringLiteral("华南制造有限公司"));
    EXPECT_EQ(Text("VAA50"), QStringLiteral("510700"));
    EXPECT_EQ(Text("VAA52"), QStringLiteral("6222000011112222"));

    picker->QueuePick({{"province", "广东省"}, {"Area", "广州市"}, {"ABU09", "广东省广州市越秀区"}});
    editor->PickFor(QStringLiteral("VAA28"));
    EXPECT_EQ(Text("VAA31"), QStringLiteral("广东省"));
    EXPECT_EQ(Text("VAA32"), QStringLiteral("广州市"));
    EXPECT_EQ(Text("VAA28"), QStringLiteral("广东省广州市越秀区"));

    picker->QueuePick({}); // the clerk picks nothing
    editor->PickFor(QStringLiteral("AAT02"));
    // Three requests were made, the empty pick included; focus ends on the row the last pick was
    // for.
    ASSERT_EQ(picker->Requests.size(), 3);
    EXPECT_EQ(picker->Requests[0].PickerNo, 600);
    EXPECT_EQ(picker->Requests[0].Options, 1);
    EXPECT_EQ(picker->Requests[1].PickerNo, 598);
    EXPECT_EQ(picker->Requests[1].ListB, QVariantList{3});
    EXPECT_EQ(picker->Requests[2].Options, 1572865);
    EXPECT_EQ(editor->Grid()->CurrentField(), QStringLiteral("AAT02"));
}

TEST_P(PatientEditorTest, EmptyRequiredRowIsFramedAndNothingSaved) {
    Open(1);
    // Emptying the required name makes Save return false, frames the row with the attention marker
    // and focuses it, while the stored name stays untouched. Typing a name clears the marker.
    Type(QStringLiteral("VAA05"), QString());
    Answer(qn::mrOk);
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(texts, QStringList{"必输项目不能为空！"});
    EXPECT_TRUE(editor->AttentionMarker()->Active());
    EXPECT_EQ(editor->Grid()->CurrentField(), QStringLiteral("VAA05"));
    EXPECT_EQ(Stored(1, QStringLiteral("VAA05")).toString(), QStringLiteral("王建国"));
    Type(QStringLiteral("VAA05"), QStringLiteral("王建"));
    EXPECT_FALSE(editor->AttentionMarker()->Active());
}

TEST_P(PatientEditorTest, MemberCardHeldByAnotherPatientIsRefused) {
    Open(1);
    editor->Grid()->SetItemVisible(editor->Categories().vip, true);
    Type(QStringLiteral("VAA02"), QStringLiteral("VIP0001")); // patient 2's card
    Answer(qn::mrOk);
    // The card belongs to patient 2, so saving is refused and patient 1's card stays null in the
    // database.
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(texts, QStringList{"此VIP卡号已经存在，请检查！"});
    EXPECT_TRUE(Stored(1, QStringLiteral("VAA02")).isNull());
}

TEST_P(PatientEditorTest, DisplayAndCursorModes) {
    TfrmQNPatient_VAA1_New& w = Open(1);
    TQnEditorGrid& grid = *w.Grid();
    EXPECT_TRUE(w.ShowAllAction()->isChecked());
    // Showing only required rows hides the others but keeps BDP02, the age's unit beside its age
    // and the person category. A second press returns to show all, where prepay still stays
    // hidden.
    w.ShowRequiredAction()->trigger();
    EXPECT_FALSE(w.ShowAllAction()->isChecked());
    EXPECT_FALSE(grid.IsShown(grid.RowOf(QStringLiteral("VAA15"))));
    EXPECT_TRUE(grid.IsShown(grid.RowOf(QStringLiteral("BDP02"))));
    EXPECT_TRUE(grid.IsShown(grid.RowOf(QStringLiteral("AAU01")))); // the unit stays beside its age
    EXPECT_TRUE(grid.IsShown(w.Categories().person));
    EXPECT_FALSE(grid.IsShown(w.Categories().family));
    w.ShowRequiredAction()->trigger(); // pressing it again shows everything
    EXPECT_TRUE(w.ShowAllAction()->isChecked());
    EXPECT_TRUE(grid.IsShown(w.Categories().family));
    EXPECT_FALSE(grid.IsShown(w.Categories().prepay));

    // In required-cursor mode MoveNext skips rows that are not required: from the name it goes to
    // the age, then to BDP02.
    w.CursorRequiredAction()->trigger();
    grid.FocusRow(QStringLiteral("VAA05"));
    grid.MoveNext();
    EXPECT_EQ(grid.CurrentField(), QStringLiteral("VAA10"));
    grid.MoveNext();
    EXPECT_EQ(grid.CurrentField(), QStringLiteral("BDP02"));
}

TEST_P(PatientEditorTest, LeavingWithUnsavedEditsAsks) {
    Open(1);
    editor->show();
    Type(QStringLiteral("VAA34"), QStringLiteral("010-66666666"));
    // No keeps the window and its edit; Yes closes it without saving. Both answers must be used,
    // because the fixture's TearDown fails on a pending one.
    Answer(qn::mrNo);
    editor->CancelAction()->trigger();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(texts, QStringList{"当前数据处于编辑状态，确定不保存退出吗？"});
    Answer(qn::mrYes);
    editor->CancelAction()->trigger();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Stored(1, QStringLiteral("VAA34")).toString(), QString());
}

QN_DB_TEST_SUITE(PatientEditorTest);

} // namespace
