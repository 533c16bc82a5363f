// Function 311 opened through the package's extension: patients read from the identity-card
// reader and the insurance component, the admission data picked, and each listed patient admitted
// with his own stay and inpatient number.

#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/diagnoses.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/services/devices/insurancecentre.h"
#include "package/features/admission/windows/batchadmissionwindow.h"
#include "package/plugin/casepackage.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/msgboxanswers.h"
#include "tests/support/fakeidcard.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/editordriver.h"
#include "tests/windows/packagedatafixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test runs once per backend on a seeded database, with the picker and card reader registered
// as host providers under their interface names.
class BatchAdmissionWindowTest : public PackageDataTest {
protected:
    void SetUp() override {
        PackageDataTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndb::SeedDiagnoses(db);
        qndb::SeedDemoPatients(db);
        // The fixture keeps its own references to the fakes so tests can queue answers and read
        // the recorded requests after the window has them.
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        reader = QnRef<fakehost::FakeIDCard>(new fakehost::FakeIDCard);
        state.Providers.insert(QStringLiteral("IQNIDCard"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(reader)));
        // Clears answers queued by an earlier test.
        TMsgBoxAnswers::Clear();
    }
    void TearDown() override {
        // Every answer queued with AnswerNextBox must be used up; a leftover means the expected
        // box never appeared.
        EXPECT_FALSE(TMsgBoxAnswers::Pending()) << "a message box expected by the test was not shown";
        TMsgBoxAnswers::Clear();
        if (window)
            window->close();
        PackageDataTest::TearDown();
    }

    Tfrm_Batch_InHos& Open() {
        QString data;
        Execute(311, 0, data);
        window = qobject_cast<Tfrm_Batch_InHos*>(
            CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_Batch_InHos")));
        EXPECT_NE(window, nullptr);
        // Lets work posted while the window opened run before the test drives it.
        QApplication::processEvents();
        return *window;
    }
    // Looks the action up by object name.
    void Trigger(const char* action) { window->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }
    int Visits() {
        // Counts all stays; tests compare against a count taken earlier.
        return dm->MainConnection().Run(QStringLiteral("SELECT COUNT(*) FROM VAE1")).Value(0, 0).toInt();
    }

    QTemporaryDir work;
    QnRef<fakehost::FakeDataPicker> picker;
    QnRef<fakehost::FakeIDCard> reader;
    Tfrm_Batch_InHos* window = nullptr;
    QStringList texts;
};

TEST_P(BatchAdmissionWindowTest, FivePatientsReadFromTheCardReaderAreAdmittedWithFiveNumbers) {
    Tfrm_Batch_InHos& w = Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("批量入院"));
    EXPECT_EQ(w.Grid()->CurrentField(), QStringLiteral("BCK03C"));
    EXPECT_EQ(w.Institutions()->count(), 0);

    // Without institutions the insurance card is refused.
    AnswerNextBox(qn::mrOk, texts);
    // Without institutions the insurance action stops at a message box; the queued mrOk answers it
    // and texts collects its text.
    Trigger("Action_InsuranceCard");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("请选择保险机构。"));

    // Enter on the empty department row asks for one; on the empty doctor's row it moves on.
    const auto enter = [&](const char* row) {
        QWidget* editor = w.Grid()->Editor(QString::fromLatin1(row));
        auto* line = editor->findChild<QLineEdit*>();
        QTest::keyClick(line ? line : editor, Qt::Key_Return);
    };
    // Enter on the empty department row opens picker 622 and focus stays; on the empty doctor's
    // row no request is made and focus moves to VAE83.
    enter("BCK03C");
    ASSERT_EQ(picker->Requests.size(), 1);
    EXPECT_EQ(picker->Requests[0].PickerNo, 622);
    EXPECT_EQ(w.Grid()->CurrentField(), QStringLiteral("BCK03C"));
    w.Grid()->FocusRow(QStringLiteral("BCE03C"));
    enter("BCE03C");
    EXPECT_EQ(picker->Requests.size(), 1);
    EXPECT_EQ(w.Grid()->CurrentField(), QStringLiteral("VAE83"));
    // Cleared so later indices count from the ward pick.
    picker->Requests.clear();

    // The ward waits for the department.
    w.PickFor(QStringLiteral("BCK03D"));
    EXPECT_TRUE(picker->Requests.isEmpty());
    // The answer is queued before PickFor because Execute dequeues at the moment of the pick.
    picker->QueuePick({{"BCK01", 4}, {"BCK03", QStringLiteral("内科")}});
    w.PickFor(QStringLiteral("BCK03C"));
    ASSERT_EQ(picker->Requests.size(), 1);
    EXPECT_EQ(picker->Requests[0].PickerNo, 622);

    // Only a department: the ward is asked for, with its row current.
    AnswerNextBox(qn::mrOk, texts);
    Trigger("Action_Admit");
    EXPECT_EQ(texts.last(), QStringLiteral("入院病区不能为空。"));
    EXPECT_EQ(w.Grid()->CurrentField(), QStringLiteral("BCK03D"));

    picker->QueuePick({{"BCK01", 8}, {"BCK03", QStringLiteral("内科病区")}});
    w.PickFor(QStringLiteral("BCK03D"));
    picker->QueuePick({{"BAK01", 1}, {"BAK05", QStringLiteral("肺炎")}});
    w.PickFor(QStringLiteral("BAK05C"));
    ASSERT_EQ(picker->Requests.size(), 3);
    // Request 1 is the ward pick; its ListB carries the department's BCK01 value 4 chosen above.
    EXPECT_EQ(picker->Requests[1].ListB, (QVariantList{4}));
    EXPECT_EQ(picker->Requests[2].PickerNo, 624);
    EXPECT_EQ(picker->Requests[2].ListB, (QVariantList{QStringLiteral("'D'")}));

    const char* const numbers[] = {"330106199001010018", "330106198502020025", "330106197803030038",
                                   "33010620000404004X", "330106196505050052"};
    const char* const names[] = {"赵一", "钱二", "孙三", "李四", "周五"};
    for (int i = 0; i < 5; ++i) {
        // Placed on the reader in turn: birth date, sex and age from the number.
        reader->Cards.enqueue(reader->Card(QString::fromUtf8(names[i]), QString::fromLatin1(numbers[i])));
        Trigger("Action_IDCard");
    }
    // The queue is empty, Read answers QN_FALSE and the list stays at five.
    Trigger("Action_IDCard"); // no card on the reader: nothing
    ASSERT_EQ(w.Batch().Patients().RecordCount(), 5);
    w.Batch().Patients().First();
    EXPECT_EQ(w.Batch().Patients().FieldByName(QStringLiteral("ABW02")).AsString(), QStringLiteral("男"));

    const int before = Visits();
    AnswerNextBox(qn::mrOk, texts);
    Trigger("Action_Admit");
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("保存成功。"))) << texts.last().toStdString();
    EXPECT_EQ(Visits(), before + 5);
    EXPECT_TRUE(w.Batch().Patients().IsEmpty());
    EXPECT_FALSE(w.Progress()->isVisible());
    // The progress bar ends at 5, one step per patient, and is hidden once saving is done.
    EXPECT_EQ(w.Progress()->value(), 5);
    const qndb::RowSet stays = dm->MainConnection().Run(
        QStringLiteral("SELECT VAA04, BAK05C FROM VAE1 WHERE VAE01 > (SELECT MAX(VAE01) - 5 FROM VAE1)"));
    QSet<QString> inpatientNumbers;
    for (int i = 0; i < stays.RowCount(); ++i) {
        inpatientNumbers.insert(stays.Value(i, "VAA04").toString());
        EXPECT_EQ(stays.Value(i, "BAK05C").toString(), QStringLiteral("肺炎"));
    }
    // Five distinct VAA04 values means no two admitted patients share an inpatient number, and
    // fewer rows would also fail here.
    EXPECT_EQ(inpatientNumbers.size(), 5);
}

// With the insurance component: its institutions in the drop-down, a card's person listed as a
// row of his own, and the component's failure told with its text, the list kept.
TEST_P(BatchAdmissionWindowTest, InsuranceCardsAreReadThroughTheComponent) {
    QnRef<qnhost::InsuranceCentre> centre(new qnhost::InsuranceCentre);
    // The centre is given one institution row, registered as "Qn.Insurance" and switched on
    // through ".Insurance".
    centre->SetData(QJsonDocument::fromJson(R"({"institutions": [{"IAA01": 1, "ROWNR": 1}]})").object());
    state.Packages.insert(QStringLiteral("Qn.Insurance"), QnRef<IQNExtention>(centre.get()));
    state.ConfigValues.insert(QStringLiteral(".Insurance"), QStringLiteral("1"));
    Tfrm_Batch_InHos& w = Open();
    ASSERT_GT(w.Institutions()->count(), 0);
    EXPECT_EQ(w.Institutions()->currentIndex(), 0);

    reader->Cards.enqueue(reader->Card(QStringLiteral("赵一"), QStringLiteral("330106199001010018")));
    Trigger("Action_IDCard");
    // The next insurance read gets this answer: a person with an IAK05 value.
    centre->QueueAnswer(1, QStringLiteral("<Root><PersonInfo><Ie PtName=\"吴六\" Sex=\"2\" "
                                          "IDNumber=\"330106198808080020\"/></PersonInfo>"
                                          "<IAR1><Ie IAK05=\"YB9001\"/></IAR1></Root>"));
    Trigger("Action_InsuranceCard");
    TMemTable& list = w.Batch().Patients();
    ASSERT_EQ(list.RecordCount(), 2);
    // The row just read is current, so these checks see the insurance person before First moves
    // back to the card reader's row.
    EXPECT_EQ(list.FieldByName(QStringLiteral("VAA05")).AsString(), QStringLiteral("吴六"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("IAK05")).AsString(), QStringLiteral("YB9001"));
    list.First();
    EXPECT_EQ(list.FieldByName(QStringLiteral("VAA05")).AsString(), QStringLiteral("赵一"));

    AnswerNextBox(qn::mrOk, texts);
    // No answer is queued for the centre this time; its failure text is shown and both rows stay.
    Trigger("Action_InsuranceCard"); // the centre knows no such person
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("未找到参保人员"))) << texts[0].toStdString();
    EXPECT_EQ(list.RecordCount(), 2);
}

} // namespace

// Instantiates the suite once for each backend Backends() returns.
QN_DB_TEST_SUITE(BatchAdmissionWindowTest);
