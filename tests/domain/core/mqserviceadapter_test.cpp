// The optional message-queue library: found and used when present, quietly absent otherwise.

#include "package/core/mqserviceadapter.h"
#include "tests/support/gatewayfixture.h"

#include <QDir>
#include <dlfcn.h>

namespace {

class MQServiceTest : public GatewayFixture {
protected:
    // The host is attached before each test, so GetMQService runs with a host.
    void SetUp() override {
        GatewayFixture::SetUp();
        AttachHost();
    }
    // ProgramFolder is pointed at a fixture subfolder before the service is requested, so each
    // test chooses which library the adapter finds.
    TMQServiceAdapter* ServiceFrom(const char* folder) {
        state.Paths.ProgramFolder =
            QDir(QStringLiteral(QN_TEST_FIXTURE_DIR)).filePath(QString::fromLatin1(folder));
        return QnApplication().GetMQService(QString());
    }
    // With RTLD_NOLOAD, dlopen returns a handle only if the library is already in the process and
    // never loads it. The extra reference is closed again at once.
    static bool Loaded(const QString& folder) {
        const QByteArray path =
            QFile::encodeName(QDir(folder).filePath(TMQServiceAdapter::LibraryFileName()));
        void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }
};

TEST_F(MQServiceTest, WorkingLibraryGivesAConnectedService) {
    TMQServiceAdapter* mq = ServiceFrom("mq_working");
    ASSERT_NE(mq, nullptr);
    EXPECT_TRUE(mq->Connected());
    EXPECT_EQ(mq->Send(QStringLiteral("ConfigID=6001")), 13);
    // A second request must return the same adapter, and the log must show one load and one
    // GetMQService entry in total.
    EXPECT_EQ(QnApplication().GetMQService(QString()), mq); // one adapter for the library
    EXPECT_EQ(state.LogOf("Loadliarary").size(), 1);
    EXPECT_EQ(state.LogOf("GetMQService").size(), 1);
}

TEST_F(MQServiceTest, LibraryWithoutTheEntryIsLetGo) {
    EXPECT_EQ(ServiceFrom("mq_noentry"), nullptr);
    // A library without the entry must be unloaded again, which Loaded confirms, and its
    // GetMQService log detail must be "0".
    EXPECT_FALSE(Loaded(state.Paths.ProgramFolder));
    const auto entry = state.LogOf("GetMQService");
    ASSERT_EQ(entry.size(), 1);
    EXPECT_EQ(entry[0].Detail, "0");
}

TEST_F(MQServiceTest, MissingLibraryMeansNoQueue) {
    EXPECT_EQ(ServiceFrom("nowhere"), nullptr);
    const auto load = state.LogOf("Loadliarary");
    ASSERT_EQ(load.size(), 1);
    // When the file isn't there, no adapter comes back and the single "Loadliarary" entry carries
    // "0".
    EXPECT_EQ(load[0].Detail, "0");
}

} // namespace
