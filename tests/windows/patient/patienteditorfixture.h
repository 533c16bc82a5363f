#pragma once
// The patient editor over a test database with the dictionaries and the demo patients, a fake
// card reader and look-up window, fixed clocks, and message boxes answered by the test.

#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "package/features/patient/windows/patienteditor.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/msgboxanswers.h"
#include "package/ui/msgboxex.h"
#include "tests/support/fakeidcard.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/editordriver.h"
#include "tests/windows/packagedatafixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

class PatientEditorTest : public PackageDataTest {
protected:
    void SetUp() override {
        PackageDataTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("3"));
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndb::SeedDemoPatients(db);
        reader = QnRef<fakehost::FakeIDCard>(new fakehost::FakeIDCard);
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNIDCard"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(reader)));
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        dm->LocalClock = [] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); };
        dm->ServerClock = [] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); };
        TMsgBoxAnswers::Clear();
    }
    void TearDown() override {
        EXPECT_FALSE(TMsgBoxAnswers::Pending()) << "a message box expected by the test was not shown";
        TMsgBoxAnswers::Clear();
        editor.reset();
        PackageDataTest::TearDown();
    }

    // An editor on the patient as the host opens it, loaded as showing it would load it.
    TfrmQNPatient_VAA1_New& Open(int vaa01, const QString& params = QString()) {
        editor = std::make_unique<TfrmQNPatient_VAA1_New>();
        editor->AfterConstruction();
        if (params.isEmpty())
            editor->SetPatient(vaa01, 0, 0);
        else
            editor->SetParams(params);
        editor->LoadPatient();
        current = editor.get();
        return *editor;
    }

    // The next message box is answered with this result; its text and title are kept.
    void Answer(int result) { AnswerNextBox(result, texts, &titles); }

    // Types into a row's editor and leaves the row as Enter does.
    void Type(const QString& field, const QString& text) { TypeInRow(*current->Grid(), field, text); }

    QVariant Value(const QString& field) { return current->Patient().FieldByName(field).Value(); }
    QString Text(const QString& field) { return current->Patient().FieldByName(field).AsString(); }
    QVariant Stored(int vaa01, const QString& column) {
        return dm->MainConnection()
            .Run(QStringLiteral("SELECT %1 FROM VAA1 WHERE VAA01 = ?").arg(column), {vaa01})
            .Value(0, column);
    }

    QTemporaryDir work;
    QnRef<fakehost::FakeIDCard> reader;
    QnRef<fakehost::FakeDataPicker> picker;
    std::unique_ptr<TfrmQNPatient_VAA1_New> editor;
    TfrmQNPatient_VAA1_New* current = nullptr; // the editor the helpers work on
    QStringList texts;
    QStringList titles;
};
