// A window built only from the framework's parts, opened by its function number as the host's
// function tree opens it, filling a department through the host's look-up window; its picture
// is kept among the test artifacts.

#include "host/services/dialogs/datapickerservice.h"
#include "package/ui/grids/datagrid.h"
#include "tests/support/testdatabase.h"
#include "tests/windows/packagefixture.h"
#include "tests/windows/ui/demo/demowindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DemoWindowTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        database = std::make_unique<testdb::TestDatabase>(qndb::Backend::SQLite);
        session = std::make_unique<qnhost::HostSession>(database->Settings(), scripts.path());
        session->Open();
        session->Db().Run(
            QStringLiteral("INSERT INTO BCK1(BCK01, BCK02, BCK03, BCK04) VALUES (1, '1001', '内科', 1), "
                           "(2, '1002', '外科', 1)"));
        QFile script(QDir(scripts.path()).filePath(QStringLiteral("0622.sql")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("select BCK01, BCK02, BCK03 from BCK1 order by BCK01");
        script.close();
        picker = QnRef<qnhost::DataPickerService>(new qnhost::DataPickerService(session.get()));
        // The clerk picks the second department in the look-up window.
        picker->SetChooser(
            [](const qndb::RowSet& rows, const QString&, QWidget*) { return rows.RowCount() > 1 ? 1 : -1; });
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        CreatePackage();
        CasePackage()->RegisterForm(9901, TFormClass::Of<TDemoWindow>(), QStringLiteral("演示窗口"));
    }

    QTemporaryDir scripts;
    std::unique_ptr<testdb::TestDatabase> database;
    std::unique_ptr<qnhost::HostSession> session;
    QnRef<qnhost::DataPickerService> picker;
};

TEST_F(DemoWindowTest, OpensShowsGridsAndPicksThroughTheLookUpWindow) {
    EXPECT_EQ(Execute(9901), qn::ResultDone);
    auto* window =
        qobject_cast<TDemoWindow*>(CasePackage()->FindWindowByClass(QStringLiteral("TDemoWindow")));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Grid()->FooterText(3), QStringLiteral("合计(1700.50)"));

    window->Patients().Last(); // 李四 has no department yet
    window->PickDepartment();
    EXPECT_EQ(window->Patients().FieldByName(QStringLiteral("BCK03")).AsString(), QStringLiteral("外科"));
    EXPECT_EQ(window->Patients().FieldByName(QStringLiteral("BCK01")).AsInteger(), 2);

    const QString folder = QStringLiteral(QN_TEST_BIN_DIR "/../artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(QStringLiteral("demo_window.png"))));
}

} // namespace
