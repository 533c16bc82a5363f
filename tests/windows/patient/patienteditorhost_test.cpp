// Function 309 opened by the host with a parameter text, edited through its rows and saved: the
// database row changes; a save the server refuses keeps the window and the edits. The register's
// way in refreshes its list and stands on the patient. A picture of the editor is kept.

#include "tests/windows/patient/patienteditorfixture.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTimer>

namespace {

class PatientEditorHostTest : public PatientEditorTest {
protected:
    // Runs the steps inside the editor's modal run, once it is up.
    void WhenShown(std::function<void(TfrmQNPatient_VAA1_New&)> steps) {
        QTimer::singleShot(0, [this, steps] {
            auto* window = qobject_cast<TfrmQNPatient_VAA1_New*>(
                CasePackage()->FindWindowByClass(QStringLiteral("TfrmQNPatient_VAA1_New")));
            if (!window)
                return;
            current = window;
            steps(*window);
            if (window->isVisible()) // a failed step must not leave the run waiting
                window->SetModalResult(qn::mrCancel);
        });
    }
};

TEST_P(PatientEditorHostTest, OpensEditsAndSavesThroughTheHost) {
    bool keptOpen = false;
    WhenShown([&](TfrmQNPatient_VAA1_New& window) {
        // The server refuses a name longer than its column: the window stays with the edits.
        Type(QStringLiteral("VAA05"), QString(70, QChar(u'陈')));
        Answer(qn::mrOk);
        EXPECT_FALSE(window.Save());
        keptOpen = window.isVisible();
        EXPECT_EQ(Text("VAA05").size(), 70);

        Type(QStringLiteral("VAA05"), QStringLiteral("陈志强"));
        Type(QStringLiteral("VAA34"), QStringLiteral("020-87654321"));
        Answer(qn::mrOk);
        window.SaveAction()->trigger();
    });
    QString data = QStringLiteral("VAA01=2\r\nVAA07=12");
    EXPECT_EQ(Execute(309, 0, data), qn::ResultDone);
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("保存失败."))) << texts[0].toStdString();
    EXPECT_GT(texts[0].size(), QStringLiteral("保存失败.").size()); // with the server's reason
    EXPECT_EQ(titles[0], QStringLiteral("提示"));
    EXPECT_EQ(texts[1], QStringLiteral("操作成功！"));

    EXPECT_EQ(Stored(2, QStringLiteral("VAA05")).toString(), QStringLiteral("陈志强"));
    EXPECT_EQ(Stored(2, QStringLiteral("VAA34")).toString(), QStringLiteral("020-87654321"));
    EXPECT_EQ(Stored(2, QStringLiteral("ABBRP")).toString(), QStringLiteral("CZQ"));
    EXPECT_EQ(Stored(2, QStringLiteral("VAA02")).toString(), QStringLiteral("VIP0001")); // its own card

    QFile copy(QDir(work.path()).filePath(QStringLiteral("VAA1.xml")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    QDomDocument xml;
    ASSERT_TRUE(xml.setContent(&copy));
    const QDomElement ie = xml.documentElement().firstChildElement("VAA").firstChildElement("Ie");
    EXPECT_EQ(ie.attribute("VAC01"), "12");
    EXPECT_EQ(ie.attribute("VAE01"), "0");
    EXPECT_EQ(ie.attribute("VAA05"), QStringLiteral("陈志强"));
    EXPECT_FALSE(state.LogOf(QStringLiteral("执行详情")).isEmpty());
}

TEST_P(PatientEditorHostTest, RegisterOpensTheEditorAndStandsOnThePatient) {
    TMemTable list;
    list.AddField(QStringLiteral("VAA01"), ftInteger);
    list.Open();
    for (int id : {1, 2, 3})
        list.AppendRecord({id});
    list.First();
    int refreshes = 0;
    QTimer::singleShot(0, [this] {
        for (TQnForm* form : TQnForm::LiveForms()) {
            if (auto* window = qobject_cast<TfrmQNPatient_VAA1_New*>(form)) {
                current = window;
                EXPECT_EQ(Text("VAA05"), QStringLiteral("李晓燕"));
                EXPECT_FALSE(window->Grid()->IsShown(window->Categories().vip)); // hidden at start
                EXPECT_TRUE(window->Grid()->IsShown(window->Grid()->RowOf(QStringLiteral("VAA04"))));
                Type(QStringLiteral("VAA33"), QStringLiteral("上海市徐汇区天钥桥路1号"));
                Answer(qn::mrOk);
                window->SaveAction()->trigger();
            }
        }
    });
    EXPECT_TRUE(TfrmQNPatient_VAA1_New::EditPatient(QStringLiteral("Modify"), 3, 0, 0, 0, &list,
                                                    [&] { ++refreshes; }));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(list.FieldByName(QStringLiteral("VAA01")).AsInteger(), 3);
    EXPECT_EQ(Stored(3, QStringLiteral("VAA33")).toString(), QStringLiteral("上海市徐汇区天钥桥路1号"));
}

// Without the host's card reader the editor does not open; a reader that fails to open is no
// reason to refuse it.
TEST_P(PatientEditorHostTest, CardReaderMissingOrNotOpening) {
    state.Providers.remove(QStringLiteral("IQNIDCard"));
    QString data = QStringLiteral("VAA01=1");
    EXPECT_EQ(Execute(309, 0, data), qn::ResultFailed);
    EXPECT_TRUE(LastError().contains(QStringLiteral("IQNIDCard"))) << LastError().toStdString();

    state.Providers.insert(QStringLiteral("IQNIDCard"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(reader)));
    reader->FailOpen = true;
    WhenShown([](TfrmQNPatient_VAA1_New& window) { window.CancelAction()->trigger(); });
    EXPECT_EQ(Execute(309, 0, data), qn::ResultNotHandled);
    EXPECT_EQ(reader->Opened, QStringList{"Default"});
}

TEST_P(PatientEditorHostTest, PictureOfTheEditor) {
    if (GetParam() != qndb::Backend::SQLite)
        GTEST_SKIP() << "one picture is enough";
    TfrmQNPatient_VAA1_New& window = Open(2);
    window.show();
    window.Grid()->FocusRow(QStringLiteral("VAA15"));
    const QString folder = QStringLiteral(QN_TEST_BIN_DIR "/../artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QStringLiteral("patient_editor.png"))));
}

QN_DB_TEST_SUITE(PatientEditorHostTest);

} // namespace
