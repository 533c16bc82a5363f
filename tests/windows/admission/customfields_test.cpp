// The hospital's own fields in the registration (function 305) with user parameter 114 on: the
// fields defined for the stay and the patient appear in their own grid, a required one left
// empty stops the save with "必须项目不能为空.", and the values are kept in VAE1.ATTRS and
// VAA1.ATTRS and shown again when the stay is opened.

#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "package/db/customfield.h"
#include "package/features/admission/windows/registrationwindow.h"
#include "package/plugin/casepackage.h"
#include "package/ui/definefields.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/msgboxanswers.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/editordriver.h"
#include "tests/windows/packagedatafixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Tests the registration window's hospital-defined fields, run as function 305 on a database
// seeded with the demo organisation, dictionaries and patients. SetUp also adds two field
// definitions to BPO1, a stay field marked required and a patient field that is not. Each test
// calls SwitchOn first, then WhenShown to queue its steps, then Execute, which opens the window
// modally. The steps run inside that modal run and record every message box text in texts. After
// Execute returns, the test checks the stored ATTRS JSON through Stored.
const QString kRoute = QStringLiteral("VAE1.Route");
// Row keys are the table name and FieldName joined by a dot; they must match the rows inserted in
// SetUp.
const QString kWeChat = QStringLiteral("VAA1.WeChat");

class CustomFieldsWindowTest : public PackageDataTest {
protected:
    void SetUp() override {
        PackageDataTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndb::SeedDemoPatients(db);
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        // Both definitions share FieldOrder 1 and FieldShow 0. They differ in table, group caption
        // and MustInput: Route gets "True", WeChat gets "FALSE".
        const QString insert = QStringLiteral(
            "INSERT INTO BPO1 (BPO01, TableCode, GroupName, FieldOrder, FieldShow, FieldName, FieldCaption, "
            "MustInput) VALUES (?, ?, ?, 1, 0, ?, ?, ?)");
        db.Run(insert, {1, QStringLiteral("VAE1"), QStringLiteral("入院补充信息"), QStringLiteral("Route"),
                        QStringLiteral("入院途径"), QStringLiteral("True")});
        db.Run(insert, {2, QStringLiteral("VAA1"), QStringLiteral("病人补充信息"), QStringLiteral("WeChat"),
                        QStringLiteral("微信号"), QStringLiteral("FALSE")});
        // Queued answers are cleared so none left over from an earlier test can answer this test's
        // boxes.
        TMsgBoxAnswers::Clear();
    }
    void TearDown() override {
        // Any answer still queued means a message box the test expected was never shown, which
        // fails the test.
        EXPECT_FALSE(TMsgBoxAnswers::Pending());
        TMsgBoxAnswers::Clear();
        PackageDataTest::TearDown();
    }
    void SwitchOn(bool on) {
        // Parameter key {9999, 9999, 114, 1}: "1" builds the custom fields and "0" leaves them
        // off.
        state.Parameters[{9999, 9999, 114, 1}] = on ? QStringLiteral("1") : QStringLiteral("0");
    }
    void WhenShown(std::function<void(Tfrm_QNPatient_VAE1New&)> steps) {
        // With a zero delay the lambda runs on the first event-loop pass, which happens inside the
        // modal run that Execute starts. So WhenShown must be called before Execute. If no window
        // of that class is open, the steps are skipped silently.
        QTimer::singleShot(0, [steps] {
            auto* window = qobject_cast<Tfrm_QNPatient_VAE1New*>(
                CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_QNPatient_VAE1New")));
            if (!window)
                return;
            steps(*window);
            // If the steps left the window open, the edited row is cancelled and the window closed
            // with mrCancel so the modal run, and Execute, can return.
            if (window->isVisible()) {
                window->Record().Row().Cancel();
                window->SetModalResult(qn::mrCancel);
            }
        });
    }
    QString Stored(const char* sql) {
        // Returns only the first cell of the first row as text; the SQL is read as Latin-1, so
        // queries must be ASCII.
        return dm->MainConnection().Run(QString::fromLatin1(sql)).Value(0, 0).toString();
    }

    QTemporaryDir work;
    QnRef<fakehost::FakeDataPicker> picker;
    // Filled by AnswerNextBox with each message box's text, in the order the boxes appear.
    QStringList texts;
};

TEST_P(CustomFieldsWindowTest, ARequiredStayFieldBlocksTheSaveAndTheValuesAreKeptWithTheRecords) {
    SwitchOn(true);
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        TQnEditorGrid& fields = *window.CustomFieldsGrid();
        ASSERT_TRUE(window.CustomFields()->Active());
        EXPECT_TRUE(fields.isVisible());
        EXPECT_GE(fields.CategoryOf(QStringLiteral("入院补充信息")), 0);
        EXPECT_GE(fields.CategoryOf(QStringLiteral("病人补充信息")), 0);
        EXPECT_TRUE(fields.RowState(fields.RowOf(kRoute)).Required);
        EXPECT_EQ(fields.Editor(kRoute)->property("Tag").toInt(), kCustomFieldTag);
        EXPECT_EQ(fields.CaptionLabel(kWeChat)->text(), QStringLiteral("微信号"));
        TypeInRow(*window.Grid(), QStringLiteral("VAA05"), QStringLiteral("孙立新"));
        TypeInRow(*window.Grid(), QStringLiteral("VAE46"), QStringLiteral("40"));
        picker->QueuePick({{"BCK01", 4}, {"BCK03", QStringLiteral("内科")}});
        window.PickFor(QStringLiteral("InDept"));
        picker->QueuePick({{"BCK01", 9}, {"BCK03", QStringLiteral("外科病区")}});
        window.PickFor(QStringLiteral("InWard"));
        TypeInRow(*window.Grid(), QStringLiteral("VAE68"), QStringLiteral("王某"));
        window.ContinuousAction()->setChecked(false);
        // The answer is queued before Save because the box opens modally inside Save.
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_FALSE(window.Save());
        // The refused save leaves the cursor on the empty required row.
        EXPECT_EQ(fields.CurrentField(), kRoute);
        // The embedded quotes check that the value comes back intact after the JSON round trip
        // through VAE1.ATTRS.
        TypeInRow(fields, kRoute, QStringLiteral("急诊 \"120\""));
        TypeInRow(fields, kWeChat, QStringLiteral("wx_张"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Save());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    // Two boxes: the first, refused save and then the successful one.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("必须项目不能为空."));
    const QJsonObject stay = QJsonDocument::fromJson(Stored("SELECT ATTRS FROM VAE1").toUtf8()).object();
    EXPECT_EQ(stay.value(QStringLiteral("Route")).toString(), QStringLiteral("急诊 \"120\""));
    const QJsonObject patient =
        QJsonDocument::fromJson(
            Stored("SELECT a.ATTRS FROM VAA1 a JOIN VAE1 e ON e.VAA01 = a.VAA01").toUtf8())
            .object();
    EXPECT_EQ(patient.value(QStringLiteral("WeChat")).toString(), QStringLiteral("wx_张"));

    // The stay opened again shows both values.
    const int visit = Stored("SELECT VAE01 FROM VAE1").toInt();
    bool seen = false;
    // Registered before ShowVisit so the steps run inside its modal run; seen proves they did.
    WhenModal<Tfrm_QNPatient_VAE1New>([&](Tfrm_QNPatient_VAE1New& window) {
        seen = true;
        TCustomFieldSet& set = window.CustomFields()->Fields();
        // Exactly the two definitions seeded in SetUp, each compared with the value typed into it.
        ASSERT_EQ(set.Fields().size(), 2);
        for (const TCustomField& field : set.Fields())
            EXPECT_EQ(set.Value(field),
                      field.FieldName == u"Route" ? QStringLiteral("急诊 \"120\"") : QStringLiteral("wx_张"));
        window.SetModalResult(qn::mrCancel);
    });
    Tfrm_QNPatient_VAE1New::ShowVisit(visit, QStringLiteral("Modify"), true);
    EXPECT_TRUE(seen);
}

TEST_P(CustomFieldsWindowTest, WithParameter114OffNothingIsBuiltOrWritten) {
    SwitchOn(false);
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        EXPECT_FALSE(window.CustomFields()->Active());
        EXPECT_FALSE(window.CustomFieldsGrid()->isVisibleTo(&window));
        EXPECT_EQ(window.CustomFieldsGrid()->ItemCount(), 0);
        EXPECT_TRUE(window.CustomFields()->FieldsToJson(QStringLiteral("VAE1")).isEmpty());
        // With the switch off, validation passes even though the required Route field is empty.
        EXPECT_TRUE(window.CustomFields()->ValidateFields());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
}

QN_DB_TEST_SUITE(CustomFieldsWindowTest);

} // namespace
