// The host's grid-settings service: layouts stored per module, window class, grid and user.
#include "host/services/dialogs/gridconfig.h"

#include "host/services/session/hostsession.h"
#include "tests/support/testdatabase.h"

#include <QTemporaryDir>

using namespace qnhost;

namespace {

class GridConfigTest : public testing::TestWithParam<qndb::Backend> {
protected:
    // Builds the database for the backend under test, opens a session on its settings with a
    // scripts path inside the temporary folder, and logs in as user 7, so every layout a test
    // saves belongs to that user until LogInAs changes it.
    void SetUp() override {
        database = std::make_unique<testdb::TestDatabase>(GetParam());
        session =
            std::make_shared<HostSession>(database->Settings(), dir.filePath(QStringLiteral("scripts")));
        session->Open();
        LogInAs(7);
    }
    void LogInAs(int userId) {
        IQnUserInfo user;
        user.UserId = userId;
        session->SetUser(user, {});
    }
    // Makes a new provider and service on each call, so a value read through a fresh Service() has
    // to come from storage and not from the object that saved it. The service is opened on module
    // "Qn.Patient", one window class and the given grid, which defaults to gvList.
    QnRef<IQNGridConfig> Service(const QString& grid = QStringLiteral("gvList")) {
        QnRef<GridConfigProvider> provider(new GridConfigProvider(session));
        QnRef<IQNUnknown> any;
        EXPECT_EQ(provider->QueryService(any, 0, QStringLiteral("IQNGridConfig")), 1);
        QnRef<IQNGridConfig> service = any.As<IQNGridConfig>();
        EXPECT_EQ(service->Open(QStringLiteral("Qn.Patient"), QStringLiteral("TFrmQNPatient_VAA1"), grid),
                  qn::QN_OK);
        return service;
    }
    bool Has(IQNGridConfig& service) {
        bool has = false;
        EXPECT_EQ(service.HasLayout(has), qn::QN_OK);
        return has;
    }
    QString Get(IQNGridConfig& service) {
        QString xml;
        EXPECT_EQ(service.GetLayout(xml), qn::QN_OK);
        return xml;
    }

    // Declared before the database and session, so it is built first and destroyed last, after
    // both have let go of it.
    QTemporaryDir dir;
    std::unique_ptr<testdb::TestDatabase> database;
    std::shared_ptr<HostSession> session;
};

TEST_P(GridConfigTest, LayoutsAreKeptPerGridAndUser) {
    QnRef<IQNGridConfig> list = Service();
    EXPECT_FALSE(Has(*list));
    // Two saves under one module, window class, grid and user keep only the later text: the read
    // through a new service below returns Footer="0".
    EXPECT_EQ(list->SaveLayout(QStringLiteral("<Root Footer=\"1\"/>")), qn::QN_OK);
    EXPECT_EQ(list->SaveLayout(QStringLiteral("<Root Footer=\"0\"/>")), qn::QN_OK);
    EXPECT_EQ(Get(*Service()), QStringLiteral("<Root Footer=\"0\"/>"));
    // The same user and window class with another grid name finds nothing, and so does user 8 with
    // the same grid.
    EXPECT_FALSE(Has(*Service(QStringLiteral("gvOther"))));
    LogInAs(8);
    EXPECT_FALSE(Has(*Service()));
    LogInAs(7);
    EXPECT_EQ(Service()->Delete(), qn::QN_OK);
    EXPECT_FALSE(Has(*Service()));
}

TEST_P(GridConfigTest, EditStoresWhatTheEditorConfirms) {
    QStringList shown;
    QList<std::optional<QString>> answers = {std::nullopt, QStringLiteral("<Root Fixed=\"1\"/>")};
    // The editor callback records each text it is shown and returns the next queued answer.
    // std::nullopt stands for an edit that was not confirmed.
    QnRef<IQNGridConfig> service(new GridConfig(session, [&](const QString& xml, quintptr) {
        shown.append(xml);
        return answers.takeFirst();
    }));
    service->Open(QStringLiteral("Qn.Patient"), QStringLiteral("TFrmQNPatient_VAA1"),
                  QStringLiteral("gvList"));
    bool confirmed = true;
    // The first answer is std::nullopt, so confirmed becomes false and nothing is stored. The
    // second answer is stored in place of the "<Root/>" that was passed in.
    EXPECT_EQ(service->Edit(QStringLiteral("<Root/>"), 0, confirmed), qn::QN_OK);
    EXPECT_FALSE(confirmed);
    EXPECT_FALSE(Has(*service));
    EXPECT_EQ(service->Edit(QStringLiteral("<Root/>"), 0, confirmed), qn::QN_OK);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(Get(*service), QStringLiteral("<Root Fixed=\"1\"/>"));
    // The editor was called for both edits, including the one that was not confirmed.
    EXPECT_EQ(shown.size(), 2);
}

TEST_P(GridConfigTest, CallsBeforeOpenFailWithAText) {
    // Built without Open, so the test expects HasLayout to return QN_FAIL and GetLastError to
    // return the text.
    QnRef<IQNGridConfig> service(new GridConfig(session));
    bool has = true;
    EXPECT_EQ(service->HasLayout(has), qn::QN_FAIL);
    QString text;
    service->GetLastError(text);
    EXPECT_EQ(text, QStringLiteral("表格设置没有打开."));
}

QN_DB_TEST_SUITE(GridConfigTest);

} // namespace
