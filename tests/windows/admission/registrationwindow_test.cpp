// Function 305 opened through the package's extension: a clerk registers a new patient's stay
// and a known patient's stay; the database holds the visits with their inpatient numbers. The
// window's picture is kept.

#include "database/seed/democustomers.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "database/seed/reports.h"
#include "host/services/devices/commandservice.h"
#include "host/services/devices/healthcardservice.h"
#include "host/services/devices/insurancecentre.h"
#include "host/services/print/reportservice.h"
#include "package/features/admission/registrationrecord.h"
#include "package/features/admission/windows/registrationwindow.h"
#include "package/features/printing/printpackage.h"
#include "package/plugin/casepackage.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/msgboxanswers.h"
#include "package/ui/msgboxex.h"
#include "tests/support/fakeidcard.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/editordriver.h"
#include "tests/windows/packagedatafixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using fakehost::PickRequest;

namespace {

class RegistrationWindowTest : public PackageDataTest {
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
        qndb::SeedDemoPatients(db);
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        TMsgBoxAnswers::Clear();
    }
    void TearDown() override {
        EXPECT_FALSE(TMsgBoxAnswers::Pending()) << "a message box expected by the test was not shown";
        TMsgBoxAnswers::Clear();
        PackageDataTest::TearDown();
    }

    // Runs the steps inside the window's modal run, once it is up.
    void WhenShown(std::function<void(Tfrm_QNPatient_VAE1New&)> steps) {
        QTimer::singleShot(0, [this, steps] {
            auto* window = qobject_cast<Tfrm_QNPatient_VAE1New*>(
                CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_QNPatient_VAE1New")));
            if (!window)
                return;
            current = window;
            steps(*window);
            if (window->isVisible()) {
                window->Record().Row().Cancel();
                window->SetModalResult(qn::mrCancel);
            }
        });
    }
    void Answer(int result) { AnswerNextBox(result, texts); }
    void Type(const QString& field, const QString& text) { TypeInRow(*current->Grid(), field, text); }
    // The department and ward through their pickers, and the contact.
    void CompleteStay() {
        picker->QueuePick({{"BCK01", 4}, {"BCK03", QStringLiteral("内科")}});
        current->PickFor(QStringLiteral("InDept"));
        picker->QueuePick({{"BCK01", 9}, {"BCK03", QStringLiteral("外科病区")}});
        current->PickFor(QStringLiteral("InWard"));
        Type(QStringLiteral("VAE68"), QStringLiteral("王某"));
    }
    qndb::RowSet Visits() {
        return dm->MainConnection().Run(
            QStringLiteral("SELECT VAE01, VAA01, VAA04, BCK01A, BCK01B FROM VAE1 ORDER BY VAE01"));
    }

    // A simulated command service as the host's provider of that name.
    void ProvideCommands(const char* name, std::shared_ptr<qnhost::CommandServiceState> service) {
        state.Providers.insert(QString::fromLatin1(name),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(new qnhost::CommandService(std::move(service))))));
    }

    QTemporaryDir work;
    QnRef<fakehost::FakeDataPicker> picker;
    Tfrm_QNPatient_VAE1New* current = nullptr;
    QStringList texts;
};

TEST_P(RegistrationWindowTest, ANewPatientsStayIsRegisteredThroughFunction305) {
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("入院登记--[新增]"));
        EXPECT_FALSE(window.Grid()->IsShown(window.Grid()->RowOf(QStringLiteral("VAA04"))));
        // Without the required rows nothing is saved.
        Answer(qn::mrOk);
        EXPECT_FALSE(window.Save());
        Type(QStringLiteral("VAA05"), QStringLiteral("孙立新"));
        Type(QStringLiteral("VAE46"), QStringLiteral("40"));
        CompleteStay();
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save());
        // Continuous append: a new empty record waits for the next patient, with no current visit
        // carried over from the one just saved.
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.Record().Row().FieldByName(QStringLiteral("VAA05")).AsString().isEmpty());
        EXPECT_EQ(window.Record().CurrentVisitId(), 0);
        EXPECT_EQ(window.Record().PatientId(), 0);
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("必输项目不能为空."));
    EXPECT_EQ(texts[1], QStringLiteral("保存成功 , 病人住院号为[1]."));
    const qndb::RowSet visits = Visits();
    ASSERT_EQ(visits.RowCount(), 1);
    EXPECT_EQ(visits.Value(0, "VAA04").toString(), QStringLiteral("1"));
    EXPECT_EQ(visits.Value(0, "BCK01B").toInt(), 4);
    EXPECT_EQ(visits.Value(0, "BCK01A").toInt(), 9);
}

// What the clerk sees of the mode: an observation window has no search row and starts at the
// name; a booking's admission time is its booking time; the mode stays in view whatever row the
// cursor is on; the age row's empty unit does not hold the save up.
TEST_P(RegistrationWindowTest, WhatTheClerkSeesOfTheMode) {
    const auto shown = [](Tfrm_QNPatient_VAE1New& window, const char* field) {
        return window.Grid()->IsShown(window.Grid()->RowOf(QString::fromLatin1(field)));
    };
    bool observed = false;
    WhenModal<Tfrm_QNPatient_VAE1New>([&](Tfrm_QNPatient_VAE1New& window) {
        observed = true;
        EXPECT_FALSE(shown(window, "search"));
        EXPECT_EQ(window.ModeText(), QStringLiteral("新增"));
        window.SetModalResult(qn::mrCancel);
    });
    int visit = 0;
    QString number;
    Tfrm_QNPatient_VAE1New::RegisterVisit(QStringLiteral("Append"), 0, TRegistrationKind::Admission,
                                          TVisitKind::InpatientObservation, visit, number);
    EXPECT_TRUE(observed);

    bool booked = false;
    WhenModal<Tfrm_QNPatient_VAE1New>([&](Tfrm_QNPatient_VAE1New& window) {
        booked = true;
        EXPECT_TRUE(shown(window, "search"));
        EXPECT_EQ(window.Grid()->CaptionLabel(QStringLiteral("VAE11"))->text(), QStringLiteral("预约时间"));
        // The hint of the row the cursor is on does not take the mode's place.
        window.Grid()->FocusRow(QStringLiteral("VAA05"));
        QApplication::processEvents();
        EXPECT_EQ(window.ModeText(), QStringLiteral("新增"));
        window.SetModalResult(qn::mrCancel);
    });
    Tfrm_QNPatient_VAE1New::RegisterVisit(QStringLiteral("Append"), 0, TRegistrationKind::Booking,
                                          TVisitKind::Inpatient, visit, number);
    EXPECT_TRUE(booked);

    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        Type(QStringLiteral("VAA05"), QStringLiteral("周一鸣"));
        Type(QStringLiteral("VAE46"), QStringLiteral("40"));
        CompleteStay();
        window.Record().Row().Edit();
        window.Record().Row().FieldByName(QStringLiteral("AAU01")).SetValue(QVariant());
        window.Record().Row().Post();
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    EXPECT_EQ(texts.value(0), QStringLiteral("保存成功 , 病人住院号为[1]."));
}

// A stay changed by the host keeps its place and its patient's name; one its ward took in keeps
// ward, department and nursing level, one with fees its admission time; a stay only shown has
// no commands.
TEST_P(RegistrationWindowTest, WhatAStayBeingChangedKeeps) {
    qndb::Connection& db = dm->MainConnection();
    ASSERT_TRUE(qndb::SeedDemoVisits(db));
    const auto readOnly = [](Tfrm_QNPatient_VAE1New& window, const char* field) {
        return window.Grid()->RowState(window.Grid()->RowOf(QString::fromLatin1(field))).ReadOnly;
    };
    const auto shown = [](Tfrm_QNPatient_VAE1New& window, const char* field) {
        return window.Grid()->IsShown(window.Grid()->RowOf(QString::fromLatin1(field)));
    };
    struct Case {
        const char* params;
        bool restricted, browse;
    } cases[] = {{"1;1;2", true, false},
                 {"1;1;3", false, false},
                 {"1;0;2", false, true},
                 {"", false, false}}; // the function opened without a stay: a new registration
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        bool seen = false;
        WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
            seen = true;
            EXPECT_EQ(readOnly(window, "VAA05"), c.restricted || c.browse);
            EXPECT_EQ(shown(window, "BCQ04B"), c.restricted);
            EXPECT_EQ(shown(window, "InWard"), !c.restricted);
            EXPECT_FALSE(readOnly(window, "InWard") && !c.restricted && !c.browse); // VAE44 1
            EXPECT_EQ(window.Bar()->isVisibleTo(&window), !c.browse);
            EXPECT_EQ(readOnly(window, "ABW01"), c.restricted || c.browse);
            EXPECT_EQ(window.ContinuousAction()->isVisible(), !*c.params);
        });
        QString data = QString::fromLatin1(c.params);
        Execute(305, 0, data);
        EXPECT_TRUE(seen);
    }
    db.Run(QStringLiteral("UPDATE VAE1 SET VAE44 = 2 WHERE VAE01 = 1"));
    db.Run(QStringLiteral("INSERT INTO VBM1(VAA01, VAE01, VBM05) VALUES(1, 1, 1500000)"));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        for (const char* field : {"InWard", "InDept", "BBY05", "VAE11"})
            EXPECT_TRUE(readOnly(window, field)) << field;
        EXPECT_FALSE(readOnly(window, "VAE68"));
    });
    QString data = QStringLiteral("1;1;3");
    Execute(305, 0, data);
}

// The search row finds a patient; his booking becomes this admission. A black-list mark that
// refuses stops the search, one that warns is told; a patient with a registration open is not
// registered again, whichever way he is found; the second button starts a new patient.
TEST_P(RegistrationWindowTest, TheSearchRowAndTheOutpatientNumberFindThePatient) {
    qndb::Connection& db = dm->MainConnection();
    db.Run(QStringLiteral("INSERT INTO VAE1(VAE01, VAA01, VAE04, VAE08, VAE11, VAE19, VAE44, BCK01A, BCK01B) "
                          "VALUES(50, 2, 0, 0, ?, 1, 0, 8, 4)"),
           {QDateTime::currentDateTime().addDays(1)});
    db.Run(QStringLiteral("INSERT INTO VAE1(VAE01, VAA01, VAE04, VAE08, VAE11, VAE19, VAE44, BCK01A, BCK01B) "
                          "VALUES(51, 4, 0, 0, ?, 1, 1, 8, 4)"),
           {QDateTime::currentDateTime()});
    for (const auto& [patient, style] : {std::pair{5, 2}, std::pair{6, 1}})
        db.Run(QStringLiteral("INSERT INTO VDF1(VDF01, VAA01, VDF02, VFD10, DoStyle, VDF07) "
                              "VALUES(?, ?, 0, '欠费', ?, ?)"),
               {patient, patient, style, QDateTime::currentDateTime()});
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA03 = 'MZ0003' WHERE VAA01 = 3"));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        TRegistrationRecord& record = window.Record();
        window.ContinuousAction()->setChecked(false);
        // A refusing mark: nothing is loaded.
        picker->QueuePick({{"VAA01", 5}, {"VAE01", QVariant()}, {"VAE44", QVariant()}});
        Answer(qn::mrOk);
        window.PickFor(QStringLiteral("search"));
        EXPECT_EQ(record.PatientId(), 0);
        EXPECT_EQ(picker->Requests.last().PickerNo, 872);
        // A registration open: not again.
        picker->QueuePick({{"VAA01", 4}, {"VAE01", 51}, {"VAE44", QStringLiteral("已登记")}});
        Answer(qn::mrOk);
        window.PickFor(QStringLiteral("search"));
        EXPECT_EQ(record.PatientId(), 0);
        // A warning mark is told, and the patient loaded.
        picker->QueuePick({{"VAA01", 6}, {"VAE01", QVariant()}, {"VAE44", QVariant()}});
        Answer(qn::mrOk);
        window.PickFor(QStringLiteral("search"));
        EXPECT_EQ(record.PatientId(), 6);
        // The outpatient number finds patient 3.
        window.OutpatientNumberBox()->setText(QStringLiteral("MZ0003"));
        picker->QueuePick({{"VAA01", 3}});
        window.FindByOutpatientNumber();
        EXPECT_EQ(picker->Requests.last().PickerNo, 873);
        EXPECT_EQ(picker->Requests.last().SearchText, QStringLiteral("MZ0003"));
        EXPECT_EQ(record.PatientId(), 3);
        // The second button: a new patient.
        window.StartNewRecord();
        EXPECT_EQ(record.PatientId(), 0);
        // The booked patient: his booking is this admission.
        picker->QueuePick({{"VAA01", 2}, {"VAE01", 50}, {"VAE44", QStringLiteral("预订")}});
        window.PickFor(QStringLiteral("search"));
        EXPECT_EQ(record.PatientId(), 2);
        EXPECT_EQ(record.CurrentVisitId(), 50);
        CompleteStay();
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save()) << texts.join(u'|').toStdString();
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    EXPECT_EQ(texts.mid(0, 3),
              (QStringList{QStringLiteral("当前病人为黑名单病人：欠费"), QStringLiteral("该病人已经登记！"),
                           QStringLiteral("当前病人为黑名单病人：欠费")}));
    EXPECT_EQ(db.Run(QStringLiteral("SELECT COUNT(*) FROM VAE1 WHERE VAA01 = 2")).Value(0, 0).toInt(), 1);
    EXPECT_EQ(db.Run(QStringLiteral("SELECT VAE44 FROM VAE1 WHERE VAE01 = 50")).Value(0, 0).toInt(), 1);
}

// Enter opens a row's look-up: an empty or changed department, a changed free-text nationality;
// it stays on an empty required row and moves on from a filled one.
TEST_P(RegistrationWindowTest, EnterOpensTheLookUpWhereThereIsSomethingToLookUp) {
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        TQnEditorGrid& grid = *window.Grid();
        const auto enterOn = [&](const char* field) {
            grid.FocusRow(QString::fromLatin1(field));
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        };
        enterOn("VAA05"); // required and empty: the cursor stays
        EXPECT_EQ(grid.CurrentField(), QStringLiteral("VAA05"));
        EXPECT_TRUE(picker->Requests.isEmpty());

        picker->QueuePick({{"BCK01", 4}, {"BCK03", QStringLiteral("内科")}});
        enterOn("InDept"); // empty: its look-up
        ASSERT_EQ(picker->Requests.size(), 1);
        EXPECT_EQ(picker->Requests.last().PickerNo, 622);
        EXPECT_EQ(window.Record().Row().FieldByName(QStringLiteral("InDept")).AsString(),
                  QStringLiteral("内科"));
        enterOn("InDept"); // filled: on to the next row
        EXPECT_EQ(picker->Requests.size(), 1);
        EXPECT_NE(grid.CurrentField(), QStringLiteral("InDept"));

        const QString nation = window.Record().Row().FieldByName(QStringLiteral("ACC02")).AsString();
        enterOn("ACC02"); // a free-text row as it stands: on
        EXPECT_EQ(picker->Requests.size(), 1);
        grid.FocusRow(QStringLiteral("ACC02"));
        qobject_cast<QLineEdit*>(QApplication::focusWidget())->setText(nation + QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(picker->Requests.size(), 2);
        EXPECT_EQ(picker->Requests.last().PickerNo, 596);
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
}

// The ward is the department's: none is offered before a department, another department takes
// the ward away, the same keeps it. A social-insurance category wants the insurance number, and
// with the global rule brings its fee class.
TEST_P(RegistrationWindowTest, DepartmentWardAndCategoryFollowEachOther) {
    state.Parameters.insert({9999, 9999, 18, 1}, QStringLiteral("1"));
    dm->MainConnection().Run(QStringLiteral("UPDATE BDP1 SET ABC02 = '医保' WHERE BDP02 = '城镇职工医保'"));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        TMemTable& row = window.Record().Row();
        const auto text = [&](const char* field) {
            return row.FieldByName(QString::fromLatin1(field)).AsString();
        };
        const int asked = int(picker->Requests.size());
        window.PickFor(QStringLiteral("InWard"));
        EXPECT_EQ(picker->Requests.size(), asked);                 // no department yet: no wards
        CompleteStay();                                            // 内科, 外科病区
        EXPECT_EQ(picker->Requests.last().ListB, QVariantList{4}); // the department's wards
        picker->QueuePick({{"BCK01", 4}, {"BCK03", QStringLiteral("内科")}});
        window.PickFor(QStringLiteral("InDept"));
        EXPECT_EQ(text("InWard"), QStringLiteral("外科病区")); // the same department keeps it
        picker->QueuePick({{"BCK01", 5}, {"BCK03", QStringLiteral("外科")}});
        window.PickFor(QStringLiteral("InDept"));
        EXPECT_TRUE(text("InWard").isEmpty());
        EXPECT_TRUE(row.FieldByName(QStringLiteral("BCK01A")).IsNull());

        TQnEditorGrid& grid = *window.Grid();
        picker->QueuePick({{"BDP02", QStringLiteral("城镇职工医保")}, {"BDP07", 1}});
        window.PickFor(QStringLiteral("BDP02"));
        EXPECT_TRUE(grid.RowState(grid.RowOf(QStringLiteral("IAK05"))).Required);
        EXPECT_EQ(text("ABC02"), QStringLiteral("医保"));
        picker->QueuePick({{"BDP02", QStringLiteral("普通病人")}, {"BDP07", 0}});
        window.PickFor(QStringLiteral("BDP02"));
        EXPECT_FALSE(grid.RowState(grid.RowOf(QStringLiteral("IAK05"))).Required);
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
}

// The host's command services: the identity number looked up fills the contact rows, the
// poverty-relief service gives the category, and the saved registration is told to the HTTP
// command, command and quality-control services. A service not ready is not asked.
TEST_P(RegistrationWindowTest, TheCommandServicesAreAskedAndTold) {
    std::map<QString, std::shared_ptr<qnhost::CommandServiceState>> services;
    for (const char* name :
         {"IQNCommonHttpCmd", "IQNCommandClient", "IQNPoorPeopleClient", "IQNBPQCInfoClient"}) {
        auto state =
            std::make_shared<qnhost::CommandServiceState>(QString::fromLatin1(name), QString(), QString());
        services[QString::fromLatin1(name)] = state;
        ProvideCommands(name, state);
    }
    QTemporaryDir answersDir;
    const QString answers = answersDir.filePath(QStringLiteral("a.json"));
    QFile file(answers);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"200010": [{"when": "aMode=100001", "result": 1,
        "reply": "<interface><data><mobile_number>13912345678</mobile_number><contact_name>周母</contact_name></data></interface>"}],
        "1": [{"when": "VAA15=320102198808080023", "reply": "result=1
bdp02=城乡居民医保"}]})");
    file.close();
    for (const char* name : {"IQNCommonHttpCmd", "IQNPoorPeopleClient"}) {
        services[QString::fromLatin1(name)] =
            std::make_shared<qnhost::CommandServiceState>(QString::fromLatin1(name), answers, QString());
        ProvideCommands(name, services[QString::fromLatin1(name)]);
    }
    services[QStringLiteral("IQNCommandClient")]->ready = false;
    QnRef<fakehost::FakeIDCard> reader(new fakehost::FakeIDCard);
    state.Providers.insert(QStringLiteral("IQNIDCard"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(reader)));
    reader->Cards.enqueue(
        reader->Card(QStringLiteral("周晓梅"), QStringLiteral("320102198808080023"), QStringLiteral("回")));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        window.ContinuousAction()->setChecked(false);
        window.ReadIdentityCard();
        TMemTable& row = window.Record().Row();
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAE64")).AsString(), QStringLiteral("13912345678"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAE68")).AsString(), QStringLiteral("周母"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAA05")).AsString(),
                  QStringLiteral("周晓梅")); // the card's
        CompleteStay();
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    const qndb::RowSet saved = dm->MainConnection().Run(
        QStringLiteral("SELECT v.VAE01, v.VAA01, p.BDP02 FROM VAE1 v JOIN VAA1 p ON p.VAA01 = v.VAA01"));
    ASSERT_EQ(saved.RowCount(), 1);
    EXPECT_EQ(saved.Value(0, "BDP02").toString(), QStringLiteral("城乡居民医保"));
    const QString ids = QStringLiteral("VAA01=%1").arg(saved.Value(0, "VAA01").toInt());
    const QList<qnhost::SentCommand> http = services[QStringLiteral("IQNCommonHttpCmd")]->Sent();
    ASSERT_EQ(http.size(), 2);
    EXPECT_EQ(http[0].text, QStringLiteral("aMode=100001\r\nVAA15=320102198808080023"));
    EXPECT_EQ(http[1].command, 200010);
    EXPECT_EQ(http[1].text,
              QStringLiteral("aMode=100002\r\n%1\r\nVAA15=320102198808080023\r\nVAA07=%2\r\nACF01=2")
                  .arg(ids)
                  .arg(saved.Value(0, "VAE01").toInt()));
    EXPECT_TRUE(services[QStringLiteral("IQNCommandClient")]->Sent().isEmpty()); // not ready: not asked
    const QList<qnhost::SentCommand> quality = services[QStringLiteral("IQNBPQCInfoClient")]->Sent();
    ASSERT_EQ(quality.size(), 1);
    EXPECT_EQ(quality[0].command, 10000025);
    EXPECT_EQ(quality[0].text,
              QStringLiteral("%1\r\nVAE01=%2").arg(ids).arg(saved.Value(0, "VAE01").toInt()));
}

// "入院次数" shows the patient's stays, and says so when there is no patient.
TEST_P(RegistrationWindowTest, TheStayNumbersButtonShowsThePatientsStays) {
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        Answer(qn::mrOk);
        window.PickFor(QStringLiteral("VAE19"));
        EXPECT_EQ(texts, QStringList{QStringLiteral("当前病人没有入院记录。")});
        window.Record().LoadPatient(2);
        window.PickFor(QStringLiteral("VAE19"));
        ASSERT_FALSE(picker->Requests.isEmpty());
        EXPECT_EQ(picker->Requests.last().PickerNo, 16824);
        EXPECT_EQ(picker->Requests.last().ListB, QVariantList{2});
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
}

// The workstation's settings file: continuous append as the clerk left it, the insurance rows'
// captions; the window writes it back on close.
TEST_P(RegistrationWindowTest, TheSettingsFileKeepsWhatTheClerkLeft) {
    const QString path = QDir(work.path()).filePath(QStringLiteral("Config/ContinueSel.ini"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Patient]\nContinue=0\n[Caption]\nInsure_IAK05=社保卡号\n[Position]\nHeight=480\n");
    file.close();
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        EXPECT_FALSE(window.ContinuousAction()->isChecked());
        EXPECT_EQ(window.Grid()->CaptionLabel(QStringLiteral("IAK05"))->text(), QStringLiteral("社保卡号"));
        EXPECT_EQ(window.Grid()->CaptionLabel(QStringLiteral("IAK04"))->text(), QStringLiteral("保险卡号"));
        EXPECT_EQ(window.height(), 480);
        window.ContinuousAction()->setChecked(true);
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    const TRegistrationSettingsFile kept = TRegistrationSettingsFile::Read(path);
    EXPECT_TRUE(kept.Continue);
    EXPECT_EQ(kept.InsuranceNumberCaption, QStringLiteral("社保卡号")); // not the window's to change
    EXPECT_GT(kept.Height, 0);
}

// A stay shown from another window: "病人信息", only shown when asked so, changed otherwise.
TEST_P(RegistrationWindowTest, AStayIsShownAsPatientInformation) {
    ASSERT_TRUE(qndb::SeedDemoVisits(dm->MainConnection()));
    for (const bool browse : {true, false}) {
        bool seen = false;
        WhenModal<Tfrm_QNPatient_VAE1New>([&](Tfrm_QNPatient_VAE1New& window) {
            seen = true;
            EXPECT_EQ(window.windowTitle(), QStringLiteral("病人信息"));
            EXPECT_EQ(window.Record().Row().FieldByName(QStringLiteral("VAE01")).AsInteger(), 1);
            EXPECT_EQ(window.Grid()->RowState(window.Grid()->RowOf(QStringLiteral("VAE68"))).ReadOnly,
                      browse);
            EXPECT_EQ(window.Bar()->isVisibleTo(&window), !browse);
            window.SetModalResult(qn::mrCancel);
        });
        Tfrm_QNPatient_VAE1New::ShowVisit(1, QStringLiteral("Modify"), browse);
        EXPECT_TRUE(seen);
    }
}

// Opened from another window, the registration needs the admission office's function.
TEST_P(RegistrationWindowTest, AnotherWindowOpensItOnlyWithTheRightTo301) {
    QnRef<fakehost::FakePrivileges> rights(new fakehost::FakePrivileges);
    rights->ModuleRights.insert(QnApplication().ModuleName() + QStringLiteral(";305"), 1);
    state.Providers.insert(QStringLiteral("IQNPrivileges"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    EXPECT_THROW(Tfrm_QNPatient_VAE1New::RegisterPatient(1, 0, QStringLiteral("Append")), EQnError);
    rights->ModuleRights.insert(QnApplication().ModuleName() + QStringLiteral(";301"), 1);
    WhenModal<Tfrm_QNPatient_VAE1New>(
        [](Tfrm_QNPatient_VAE1New& window) { window.SetModalResult(qn::mrCancel); });
    EXPECT_EQ(Tfrm_QNPatient_VAE1New::RegisterPatient(1, 0, QStringLiteral("Append")), qn::mrCancel);
}

TEST_P(RegistrationWindowTest, AKnownPatientsStayAndThePictureOfTheWindow) {
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        window.Record().LoadPatient(2);
        window.ContinuousAction()->setChecked(false);
        CompleteStay();
        QApplication::processEvents();
        const QString folder = QStringLiteral(QN_TEST_BIN_DIR "/../artifacts");
        QDir().mkpath(folder);
        EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/registration.png")));
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save());
        EXPECT_FALSE(window.isVisible()); // not continuous: the window closed
    });
    QString data = QStringLiteral(";;4");
    EXPECT_EQ(Execute(305, 0, data), qn::ResultDone);
    const qndb::RowSet visits = Visits();
    ASSERT_EQ(visits.RowCount(), 1);
    EXPECT_EQ(visits.Value(0, "VAA01").toInt(), 2);
    EXPECT_EQ(texts, QStringList{QStringLiteral("保存成功 , 病人住院号为[1].")});
}

// Parameter 105 "1": after the registration the front page goes to the report service, which
// writes it to a PDF holding the patient's name and the stay's ward.
TEST_P(RegistrationWindowTest, TheFrontPageIsPrintedAfterTheRegistration) {
    qndb::SeedReports(dm->MainConnection());
    state.Parameters.insert({admission::ProductId, admission::ModuleId, 105, 1}, QStringLiteral("1"));
    QTemporaryDir printed;
    qnhost::ReportService::Options options;
    options.workFolder = printed.path();
    QnRef<qnhost::ReportService> reports(new qnhost::ReportService(session.get(), options));
    state.Providers.insert(QStringLiteral("Qn.Print"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(reports)));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        // The front page's formats, the default one chosen.
        EXPECT_GE(window.ReportFormatBox()->count(), 1);
        int defaultId = 0;
        TPrintPackage::ReportFormats(QStringLiteral("HIS.S.0000099"), defaultId);
        EXPECT_EQ(window.ReportFormatBox()->currentData().toInt(), defaultId);
        window.Record().LoadPatient(2);
        window.ContinuousAction()->setChecked(false);
        CompleteStay();
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save());
    });
    QString data = QStringLiteral(";;4");
    EXPECT_EQ(Execute(305, 0, data), qn::ResultDone);
    EXPECT_EQ(texts, QStringList{QStringLiteral("保存成功 , 病人住院号为[1].")});
    ASSERT_TRUE(QFile::exists(reports->LastFile()));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  reports->LastFile(), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext is not installed";
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("陈志明"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("外科病区"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("440106198507224014"))) << text.toStdString();
}

// Global parameter 108 names the fields a new patient is compared by: the clerk is offered the
// patients that agree, quoted as SQL strings, and picks the known one.
TEST_P(RegistrationWindowTest, ANewPatientWhoIsKnownIsOfferedAndTaken) {
    state.Parameters.insert({9999, 9999, 108, 1}, QStringLiteral("VAA05;VAA15;"));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        window.ContinuousAction()->setChecked(false);
        Type(QStringLiteral("VAA05"), QStringLiteral("王建国"));
        Type(QStringLiteral("VAA15"), QStringLiteral("110105197803152038"));
        Type(QStringLiteral("VAE46"), QStringLiteral("46"));
        CompleteStay();
        picker->QueuePick({{"VAA01", 1}});
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    ASSERT_FALSE(picker->Requests.isEmpty());
    const PickRequest& offer = picker->Requests.last();
    EXPECT_EQ(offer.PickerNo, 17149);
    EXPECT_EQ(offer.ListB, QVariantList{QStringLiteral("VAA05='王建国' and VAA15='110105197803152038'")});
    const qndb::RowSet visits = Visits();
    ASSERT_EQ(visits.RowCount(), 1);
    EXPECT_EQ(visits.Value(0, "VAA01").toInt(), 1); // the known patient, not a new one
}

// Parameter 138 runs the hospital's check; the database's own lets the registration pass and
// keeps the document it was given.
TEST_P(RegistrationWindowTest, TheSiteCheckRunsByParameter138) {
    state.Parameters.insert({admission::ProductId, admission::ModuleId, 138, 1}, QStringLiteral("1"));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        window.Record().LoadPatient(3);
        window.ContinuousAction()->setChecked(false);
        CompleteStay();
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    EXPECT_EQ(Visits().RowCount(), 1);
    EXPECT_TRUE(QFile::exists(QDir(work.path()).filePath(QStringLiteral("VAE1Before.XML"))));
}

// The insurance groups are there when the insurance centre counts an institution, and only then.
TEST_P(RegistrationWindowTest, InsuranceRowsFollowTheInsuranceCentre) {
    for (const bool enabled : {false, true}) {
        if (enabled) {
            QnRef<qnhost::InsuranceCentre> centre(new qnhost::InsuranceCentre);
            centre->SetData(
                QJsonDocument::fromJson(R"({"institutions": [{"IAA01": 1, "ROWNR": 1}]})").object());
            state.Packages.insert(QStringLiteral("Qn.Insurance"), QnRef<IQNExtention>(centre.get()));
            state.ConfigValues.insert(QStringLiteral(".Insurance"), QStringLiteral("1"));
        }
        WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
            EXPECT_EQ(window.InsuranceOn(), enabled);
            EXPECT_EQ(window.Grid()->IsShown(window.Groups().insurance), enabled);
            EXPECT_EQ(window.Grid()->IsShown(window.Grid()->RowOf(QStringLiteral("IAK05"))), enabled);
        });
        QString data = QStringLiteral(";;4");
        Execute(305, 0, data);
    }
}

// In a list row a digit or letter chooses the item, any other key does nothing, and the status
// bar names the items with their keys.
TEST_P(RegistrationWindowTest, ListRowsChooseByKeyAndHintTheirItems) {
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        TQnEditorGrid& grid = *window.Grid();
        grid.FocusRow(QStringLiteral("ABW01"));
        EXPECT_TRUE(
            window.StatusText().startsWith(QStringLiteral("性别；请选择：0)未知的性别、1)男、2)女、3)")))
            << window.StatusText().toStdString();
        auto* list = qobject_cast<QComboBox*>(grid.Editor(QStringLiteral("ABW01")));
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list, Qt::Key_2);
        EXPECT_EQ(window.Record().Row().FieldByName(QStringLiteral("ABW01")).AsString(), QStringLiteral("2"));
        QTest::keyClick(list, Qt::Key_Q);
        EXPECT_EQ(window.Record().Row().FieldByName(QStringLiteral("ABW01")).AsString(), QStringLiteral("2"));
        QTest::keyClick(list, Qt::Key_7); // no eighth item: nothing chosen
        EXPECT_EQ(window.Record().Row().FieldByName(QStringLiteral("ABW01")).AsString(), QStringLiteral("2"));
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
}

// A card read fills the new patient; after the save the card's photo and validity are kept. When
// keeping them fails the clerk is told the stay is saved and what failed.
TEST_P(RegistrationWindowTest, AnIdentityCardFillsThePatientAndIsKept) {
    QnRef<fakehost::FakeIDCard> reader(new fakehost::FakeIDCard);
    state.Providers.insert(QStringLiteral("IQNIDCard"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(reader)));
    for (const bool tableThere : {true, false}) {
        IQNIDCardInfo card = reader->Card(QStringLiteral("周晓梅"), QStringLiteral("320102198808080023"),
                                          QStringLiteral("回"));
        card.Photo = QByteArray("\x89PNG-photo", 11);
        card.Authority = QStringLiteral("南京市公安局");
        card.ValidFrom = QDate(2015, 1, 1);
        card.ValidTo = QDate(2035, 1, 1);
        reader->Cards.enqueue(card);
        if (!tableThere)
            dm->MainConnection().Run(QStringLiteral("DROP TABLE VAB1"));
        texts.clear();
        WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
            window.ContinuousAction()->setChecked(false);
            window.ReadIdentityCard();
            TMemTable& row = window.Record().Row();
            EXPECT_EQ(row.FieldByName(QStringLiteral("VAA05")).AsString(), QStringLiteral("周晓梅"));
            EXPECT_EQ(row.FieldByName(QStringLiteral("VAA12")).AsDateTime().date(), QDate(1988, 8, 8));
            EXPECT_EQ(row.FieldByName(QStringLiteral("ABW01")).AsString(), QStringLiteral("2"));
            EXPECT_GT(row.FieldByName(QStringLiteral("VAE46")).AsInteger(), 30);
            CompleteStay();
            Answer(qn::mrOk);
            EXPECT_TRUE(window.Save());
        });
        QString data = QStringLiteral(";;4");
        Execute(305, 0, data);
        ASSERT_EQ(texts.size(), 1);
        const int patient =
            dm->MainConnection().Run(QStringLiteral("SELECT MAX(VAA01) FROM VAE1")).Value(0, 0).toInt();
        if (tableThere) {
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("保存成功"))) << texts[0].toStdString();
            const qndb::RowSet kept = dm->MainConnection().Run(
                QStringLiteral("SELECT VAB02, VAB03, VAB05 FROM VAB1 WHERE VAA01 = ?"), {patient});
            ASSERT_EQ(kept.RowCount(), 1);
            EXPECT_EQ(kept.Value(0, "VAB02").toByteArray(), card.Photo);
            EXPECT_EQ(kept.Value(0, "VAB03").toString(), card.Authority);
            EXPECT_EQ(qndb::ToDateTime(kept.Value(0, "VAB05")).date(), QDate(2035, 1, 1));
        } else {
            EXPECT_TRUE(
                texts[0].startsWith(QStringLiteral("入院登记已保存(住院号[2])，身份证信息保存失败：")))
                << texts[0].toStdString();
            EXPECT_EQ(Visits().RowCount(), 2); // the stay is there all the same
        }
    }
}

// The settings make the name and identity number not editable: a new patient is typed whole, a
// known patient's rows stay as they are; the next record is typed whole again. An inpatient number
// another patient holds does not stay in its row.
TEST_P(RegistrationWindowTest, AKnownPatientKeepsTheRowsTheSettingsLock) {
    qndb::Connection& db = dm->MainConnection();
    for (const auto& [no, row, value] : {std::tuple{1, "col_VAA05", "1;0;1;"}, {2, "col_VAA15", "0;0;1;"}})
        db.Run(
            QStringLiteral("INSERT INTO Sys_UserParameters(ProductID, ProgramID, ParamNo, Privilege, UserID, "
                           "PName, PValue) VALUES(100, 104004, ?, 1, ?, ?, ?)"),
            {no, state.User.UserId, QString::fromLatin1(row), QString::fromLatin1(value)});
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA04 = 'ZY0002' WHERE VAA01 = 2"));
    state.Parameters.insert({admission::ProductId, admission::ModuleId, 107, 1}, QStringLiteral("1"));
    QnRef<fakehost::FakeIDCard> reader(new fakehost::FakeIDCard);
    state.Providers.insert(QStringLiteral("IQNIDCard"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(reader)));
    IQNIDCardInfo card =
        reader->Card(QStringLiteral("王建国"), QStringLiteral("110105197803152038"), QStringLiteral("汉"));
    card.PatientId = 1; // the reader service knows him by the number
    reader->Cards.enqueue(card);
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        TQnEditorGrid& grid = *window.Grid();
        const auto readOnly = [&](const char* field) {
            return grid.RowState(grid.RowOf(QString::fromLatin1(field))).ReadOnly;
        };
        EXPECT_FALSE(readOnly("VAA05"));
        EXPECT_FALSE(readOnly("VAA15"));

        Answer(qn::mrOk);
        Type(QStringLiteral("VAA04"), QStringLiteral(" ZY0002"));
        EXPECT_EQ(texts, QStringList{QStringLiteral("住院号[ZY0002]已经使用，请重新生成！")});
        EXPECT_TRUE(window.Record().Row().FieldByName(QStringLiteral("VAA04")).AsString().isEmpty());
        Type(QStringLiteral("VAA04"), QStringLiteral("ZY0099"));
        EXPECT_EQ(window.Record().Row().FieldByName(QStringLiteral("VAA04")).AsString(),
                  QStringLiteral("ZY0099"));

        window.ReadIdentityCard(); // demo patient 1
        EXPECT_EQ(window.Record().PatientId(), 1);
        EXPECT_TRUE(readOnly("VAA05"));
        EXPECT_TRUE(readOnly("VAA15"));
        EXPECT_FALSE(readOnly("VAE68"));

        window.ContinuousAction()->setChecked(true);
        Type(QStringLiteral("VAA04"), QStringLiteral("ZY0099"));
        CompleteStay();
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save()) << texts.join(u'|').toStdString();
        EXPECT_EQ(window.Record().PatientId(), 0); // the next record
        EXPECT_FALSE(readOnly("VAA05"));
        EXPECT_FALSE(readOnly("VAA15"));
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    EXPECT_EQ(Visits().RowCount(), 1);
}

// Rows refuse what is not in their form with the registration's own texts and keep what they
// had; an accepted birth date gives the age.
TEST_P(RegistrationWindowTest, RowsRefuseWhatIsNotInTheirForm) {
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        TMemTable& row = window.Record().Row();
        struct Case {
            const char* field;
            const char* typed;
            const char* text; // the refusal, empty when the value is taken
        } cases[] = {
            {"VAE46", "200", "年龄[200]超出有效范围.范围1～150."},
            {"VAE46", "0", "年龄[0]超出有效范围.范围1～150."},
            {"VAE46", "150", ""},
            {"VAE64", "1390000abcd", "移动电话[1390000abcd]格式有误."},
            {"VAE63", "123", "电话号码[123]格式有误。"},
            {"VAE71", "0571-87654321", ""},
            {"VAE65", "no-mail", "电子邮箱[no-mail]格式有误。"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            const QString field = QString::fromLatin1(c.field);
            const QVariant before = row.FieldByName(field).Value();
            texts.clear();
            if (*c.text)
                Answer(qn::mrOk);
            Type(field, QString::fromUtf8(c.typed));
            if (*c.text) {
                EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.text)});
                EXPECT_EQ(row.FieldByName(field).Value(), before);
            } else {
                EXPECT_TRUE(texts.isEmpty());
                EXPECT_EQ(row.FieldByName(field).AsString(), QString::fromUtf8(c.typed));
            }
        }
        Type(QStringLiteral("VAA12"), QStringLiteral("1980-01-15"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAA12")).AsDateTime().date(), QDate(1980, 1, 15));
        EXPECT_GE(row.FieldByName(QStringLiteral("VAE46")).AsInteger(), 45);
        EXPECT_EQ(row.FieldByName(QStringLiteral("AAU01")).AsString(), QStringLiteral("Y"));
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
}

// An insured patient: the card fills the record, the save registers the stay at the centre. When
// the centre refuses, the clerk is told the stay is saved, stays with it, and saving again
// changes that stay instead of registering it twice.
TEST_P(RegistrationWindowTest, AnInsuredStayIsRegisteredAtTheCentreOnce) {
    state.UserValues.insert(QStringLiteral("DBVer"), QStringLiteral("2.20.10"));
    QnRef<qnhost::InsuranceCentre> centre(new qnhost::InsuranceCentre);
    centre->SetData(QJsonDocument::fromJson(R"({"institutions": [{"IAA01": 1, "ROWNR": 1}],
        "persons": [{"IAK05": "S1001", "IAA01": 1, "PtName": "孙立新", "IDNumber": "110105198406010017"}]})")
                        .object());
    state.Packages.insert(QStringLiteral("Qn.Insurance"), QnRef<IQNExtention>(centre.get()));
    state.ConfigValues.insert(QStringLiteral(".Insurance"), QStringLiteral("1"));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        window.ContinuousAction()->setChecked(false);
        TMemTable& row = window.Record().Row();
        row.Edit();
        row.FieldByName(QStringLiteral("IAA01")).SetAsInteger(1);
        row.FieldByName(QStringLiteral("VAA15")).SetAsString(QStringLiteral("110105198406010017"));
        row.FieldByName(QStringLiteral("VAE46")).SetAsInteger(40);
        row.Post();
        window.ReadInsuranceCard();
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAA05")).AsString(), QStringLiteral("孙立新"));
        CompleteStay();
        centre->QueueAnswer(1, QStringLiteral("<Root><IAJ1/></Root>")); // the institution's parameters
        centre->QueueAnswer(3, QStringLiteral("中心网络中断"));         // the admission
        Answer(qn::mrYes);                                              // continue at the centre?
        Answer(qn::mrOk);                                               // the failure
        EXPECT_TRUE(window.Save());
        EXPECT_TRUE(window.isVisible());
        Answer(qn::mrYes);
        Answer(qn::mrOk); // "医保登记成功！"
        EXPECT_TRUE(window.Save());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[1], QStringLiteral("入院登记已保存(住院号[1])，医保入院登记失败：中心网络中断"));
    EXPECT_EQ(texts[3], QStringLiteral("医保登记成功！"));
    EXPECT_EQ(Visits().RowCount(), 1); // saved once, changed the second time
    EXPECT_EQ(dm->MainConnection()
                  .Run(QStringLiteral("SELECT COUNT(*) FROM IAR1 WHERE IAR32 = 1"))
                  .Value(0, 0)
                  .toInt(),
              1);
}

// The centre refuses the admission and the institution says to turn self-pay: the clerk is told
// both, the stay is kept self-pay, and the registration goes on (continuous append off: closed).
TEST_P(RegistrationWindowTest, AnInsuredStayTheCentreRefusesTurnsSelfPay) {
    state.UserValues.insert(QStringLiteral("DBVer"), QStringLiteral("2.20.10"));
    QnRef<qnhost::InsuranceCentre> centre(new qnhost::InsuranceCentre);
    centre->SetData(QJsonDocument::fromJson(R"({"institutions": [{"IAA01": 1, "ROWNR": 1, "parameters": [
        {"IAJ03": "住院登记", "IAJ04": "医保入院登记失败是否转自费", "IAJ05": "是"}]}],
        "persons": [{"IAK05": "S1001", "IAA01": 1, "PtName": "孙立新", "IDNumber": "110105198406010017"}]})")
                        .object());
    state.Packages.insert(QStringLiteral("Qn.Insurance"), QnRef<IQNExtention>(centre.get()));
    state.ConfigValues.insert(QStringLiteral(".Insurance"), QStringLiteral("1"));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        window.ContinuousAction()->setChecked(false);
        window.SearchByNumberAction()->setChecked(false);
        TMemTable& row = window.Record().Row();
        row.Edit();
        row.FieldByName(QStringLiteral("IAA01")).SetAsInteger(1);
        row.FieldByName(QStringLiteral("VAA15")).SetAsString(QStringLiteral("110105198406010017"));
        row.FieldByName(QStringLiteral("VAE46")).SetAsInteger(40);
        row.Post();
        window.ReadInsuranceCard();
        EXPECT_EQ(row.FieldByName(QStringLiteral("IAK05")).AsString(), QStringLiteral("S1001"));
        CompleteStay();
        centre->QueueAnswer(1, QStringLiteral("<Root><IAJ1/></Root>")); // the institution's parameters
        centre->QueueAnswer(3, QStringLiteral("中心网络中断"));         // the admission
        Answer(qn::mrYes);                                              // continue at the centre?
        Answer(qn::mrOk);                                               // the failure
        Answer(qn::mrOk);                                               // turned self-pay
        EXPECT_TRUE(window.Save());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1], QStringLiteral("入院登记已保存(住院号[1])，医保入院登记失败：中心网络中断"));
    EXPECT_EQ(texts[2], QStringLiteral("医保入院登记失败，病人已转为自费（病人类别：普通病人）。"));
    const qndb::RowSet stays = dm->MainConnection().Run(
        QStringLiteral("SELECT v.IAR01, v.BDP02, r.IAR32 FROM VAE1 v JOIN IAR1 r ON r.VAA07 = v.VAE01"));
    ASSERT_EQ(stays.RowCount(), 1);
    EXPECT_TRUE(stays.Value(0, "IAR01").isNull());
    EXPECT_EQ(stays.Value(0, "BDP02").toString(), QStringLiteral("普通病人"));
    EXPECT_EQ(stays.Value(0, "IAR32").toInt(), 4);
}

// The institution's branches and categories are its own; neither list opens before an institution.
TEST_P(RegistrationWindowTest, TheInstitutionsListsFollowTheInstitution) {
    QnRef<qnhost::InsuranceCentre> centre(new qnhost::InsuranceCentre);
    centre->SetData(QJsonDocument::fromJson(R"({"institutions": [{"IAA01": 1, "ROWNR": 1}]})").object());
    state.Packages.insert(QStringLiteral("Qn.Insurance"), QnRef<IQNExtention>(centre.get()));
    state.ConfigValues.insert(QStringLiteral(".Insurance"), QStringLiteral("1"));
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        const auto items = [&](const char* field) {
            QStringList texts;
            auto* list = qobject_cast<QComboBox*>(window.Grid()->Editor(QString::fromLatin1(field)));
            for (int i = 0; list && i < list->count(); ++i)
                if (!list->itemText(i).isEmpty())
                    texts << list->itemText(i);
            return texts;
        };
        EXPECT_EQ(items("IAA01"),
                  (QStringList{QStringLiteral("市医疗保险中心"), QStringLiteral("城乡居民医疗保险")}));
        EXPECT_TRUE(items("IAB02").isEmpty());
        Answer(qn::mrOk);
        window.Grid()->FocusRow(QStringLiteral("IAB02"));
        QTest::mouseClick(window.Grid()->Editor(QStringLiteral("IAB02")), Qt::LeftButton);
        window.Grid()->FocusRow(QStringLiteral("IAA01"));
        auto* institutions = qobject_cast<QComboBox*>(window.Grid()->Editor(QStringLiteral("IAA01")));
        ASSERT_NE(institutions, nullptr);
        QTest::keyClick(institutions, Qt::Key_0);
        EXPECT_EQ(window.Record().Row().FieldByName(QStringLiteral("IAA01")).AsInteger(), 1);
        EXPECT_EQ(items("IAB02"), (QStringList{QStringLiteral("市本级"), QStringLiteral("区县")}));
        EXPECT_EQ(items("IAI03"), (QStringList{QStringLiteral("普通住院"), QStringLiteral("急诊住院")}));
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    EXPECT_EQ(texts, QStringList{QStringLiteral("请选择保险机构！")});
}

// A member card fills the patient and fixes his fee class; another patient's search frees it. A
// registered patient's card is refused and leaves the record alone.
TEST_P(RegistrationWindowTest, AMemberCardFillsThePatient) {
    QnRef<fakehost::FakeIDCard> reader(new fakehost::FakeIDCard);
    state.Providers.insert(QStringLiteral("IQNIDCard"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(reader)));
    IQNIDCardInfo card;
    card.PatientId = 2;
    card.CardNo = QStringLiteral("HY00000002");
    card.Balance = QStringLiteral("1200.00");
    card.Values = {{QStringLiteral("ACF01"), QStringLiteral("2")},
                   {QStringLiteral("SAA09"), QStringLiteral("1")},
                   {QStringLiteral("ABC02"), QStringLiteral("公费")}};
    reader->Cards.enqueue(card);
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        EXPECT_TRUE(window.MemberCardAction()->isVisible());
        window.ReadMemberCard();
        TMemTable& row = window.Record().Row();
        EXPECT_EQ(reader->Opened.last(), QStringLiteral("VBU_Card"));
        EXPECT_EQ(window.Record().PatientId(), 2);
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAA05")).AsString(), QStringLiteral("陈志明"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAA02")).AsString(), QStringLiteral("HY00000002"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("ABC02")).AsString(), QStringLiteral("公费"));
        EXPECT_TRUE(window.Grid()->RowState(window.Grid()->RowOf(QStringLiteral("ABC02"))).ReadOnly);
        CompleteStay();
        Answer(qn::mrOk);
        EXPECT_TRUE(window.Save());
        // Registered now: his card is refused, the fresh record keeps nothing of it.
        reader->Cards.enqueue(card);
        Answer(qn::mrOk);
        window.ReadMemberCard();
        EXPECT_EQ(window.Record().PatientId(), 0);
        EXPECT_FALSE(window.Record().MemberLock());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], QStringLiteral("该病人已经登记！"));
    const qndb::RowSet saved = dm->MainConnection().Run(
        QStringLiteral("SELECT v.ABC02, p.VAA02 FROM VAE1 v JOIN VAA1 p ON p.VAA01 = v.VAA01"));
    ASSERT_EQ(saved.RowCount(), 1);
    EXPECT_EQ(saved.Value(0, "ABC02").toString(), QStringLiteral("公费"));
    EXPECT_EQ(saved.Value(0, "VAA02").toString(), QStringLiteral("HY00000002"));
}

// A health card the hospital does not know fills a new patient; the terminal's faults are silent.
TEST_P(RegistrationWindowTest, AHealthCardFillsANewPatientSilently) {
    QnRef<qnhost::HealthCardService> cards(new qnhost::HealthCardService);
    state.Providers.insert(QStringLiteral("IQNHealthCard"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(cards)));
    cards->QueueFault(QStringLiteral("读卡器未连接"));
    cards->QueueRawReply(QStringLiteral("<<<"));
    cards->QueueCard({{QStringLiteral("JKCardNo"), QStringLiteral("JK4401000102")},
                      {QStringLiteral("Name"), QStringLiteral("吴国栋")},
                      {QStringLiteral("Sex"), QStringLiteral("1")},
                      {QStringLiteral("BirthDate"), QStringLiteral("1968-11-02")}});
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        window.ReadHealthCard();
        window.ReadHealthCard();
        EXPECT_TRUE(window.Record().Row().FieldByName(QStringLiteral("VAA05")).AsString().isEmpty());
        window.ReadHealthCard();
        TMemTable& row = window.Record().Row();
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAA05")).AsString(), QStringLiteral("吴国栋"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAA82")).AsString(), QStringLiteral("JK4401000102"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAA12")).AsDateTime().date(), QDate(1968, 11, 2));
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    EXPECT_TRUE(texts.isEmpty());
}

// A booking taken by its number: its customer becomes the patient, with the customer's manager
// and the booking's consultant; the manager needs a customer; the clear button forgets the booking.
TEST_P(RegistrationWindowTest, ABookingIsTakenByItsNumber) {
    qndb::SeedDemoCustomers(dm->MainConnection());
    WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
        TQnEditorGrid& grid = *window.Grid();
        EXPECT_TRUE(grid.IsShown(grid.RowOf(QStringLiteral("SCF04"))));
        EXPECT_FALSE(grid.IsShown(window.Groups().crm));
        Answer(qn::mrOk);
        window.PickFor(QStringLiteral("CManage"));
        picker->QueuePick({{"SCF01", 2},
                           {"SCF04", QStringLiteral("YY0002")},
                           {"SCA01", 2},
                           {"BCE01D", 3},
                           {"BCE03D", QStringLiteral("李娜")}});
        window.PickFor(QStringLiteral("SCF04"));
        TMemTable& row = window.Record().Row();
        EXPECT_EQ(row.FieldByName(QStringLiteral("VAA05")).AsString(), QStringLiteral("周雨桐"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("CManage")).AsString(), QStringLiteral("张敏"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("QueryPeople")).AsString(), QStringLiteral("李娜"));
        EXPECT_EQ(window.Record().Mode().BookingId, 2);
        EXPECT_TRUE(grid.IsShown(window.Groups().crm));
        CompleteStay();
        Answer(qn::mrOk);
        window.ContinuousAction()->setChecked(false);
        EXPECT_TRUE(window.Save());
    });
    QString data = QStringLiteral(";;4");
    Execute(305, 0, data);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("没有对应的客户记录"));
    const qndb::RowSet stay = dm->MainConnection().Run(QStringLiteral("SELECT SCF01, SCA01 FROM VAE1"));
    ASSERT_EQ(stay.RowCount(), 1);
    EXPECT_EQ(stay.Value(0, "SCF01").toInt(), 2);
    EXPECT_EQ(dm->MainConnection()
                  .Run(QStringLiteral("SELECT SCF06 FROM SCF1 WHERE SCF01 = 2"))
                  .Value(0, 0)
                  .toInt(),
              1);
}

// The diagnosis rows pick from the catalogue of their kind; with parameter 112 "1" the typed text
// is the diagnosis and no look-up opens.
TEST_P(RegistrationWindowTest, TheDiagnosisRowsPickOrTakeTheTypedText) {
    for (const bool typed : {false, true}) {
        state.Parameters.insert({admission::ProductId, admission::ModuleId, 112, 1},
                                typed ? QStringLiteral("1") : QStringLiteral("0"));
        picker->Requests.clear();
        WhenShown([&](Tfrm_QNPatient_VAE1New& window) {
            if (!typed)
                picker->QueuePick({{"BAK01", 7}, {"BAK05", QStringLiteral("原发性高血压")}});
            TMemTable& row = window.Record().Row();
            row.Edit(); // the text typed into the row
            row.FieldByName(QStringLiteral("BAK05C")).SetAsString(QStringLiteral("高血压"));
            row.Post();
            window.PickFor(QStringLiteral("BAK05C"));
            if (typed) {
                EXPECT_TRUE(picker->Requests.isEmpty());
                EXPECT_EQ(row.FieldByName(QStringLiteral("BAK05C")).AsString(), QStringLiteral("高血压"));
            } else {
                ASSERT_FALSE(picker->Requests.isEmpty());
                EXPECT_EQ(picker->Requests.last().PickerNo, 624);
                EXPECT_EQ(picker->Requests.last().ListB, (QVariantList{QStringLiteral("'D'")}));
                EXPECT_EQ(row.FieldByName(QStringLiteral("BAK01C")).AsInteger(), 7);
                EXPECT_EQ(row.FieldByName(QStringLiteral("BAK05C")).AsString(),
                          QStringLiteral("原发性高血压"));
            }
        });
        QString data = QStringLiteral(";;4");
        Execute(305, 0, data);
    }
}

QN_DB_TEST_SUITE(RegistrationWindowTest);

} // namespace
