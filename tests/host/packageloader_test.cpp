// Loading packages: the failures the shell reports, and the real package when it has been built.
#include "host/services/application/packageloader.h"

#include "host/services/application/formlist.h"
#include "host/services/application/hostapplication.h"

#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a new temporary folder holding the host application's config and log, and a
// loader with nothing loaded.
class HostPackageLoader : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    // dir_ is declared first so that it exists before app_ is built from its paths.
    QnRef<qnhost::HostApplication> app_ = qnhost::HostApplication::Create(
        std::make_shared<qnhost::HostConfig>(dir_.filePath(QStringLiteral("quinel.ini"))),
        std::make_shared<qnhost::HostLog>(dir_.path()));
    qnhost::PackageLoader loader_;

    // A failed Load must also leave the loader unloaded, and its Error must contain the given
    // words.
    void ExpectFailure(const QString& file, const QString& words) {
        EXPECT_FALSE(loader_.Load(file, app_.get()));
        EXPECT_FALSE(loader_.IsLoaded());
        EXPECT_TRUE(loader_.Error().contains(words)) << loader_.Error().toStdString();
    }
};

TEST_F(HostPackageLoader, MissingFile) {
    ExpectFailure(dir_.filePath(QStringLiteral("libQNPatient.so")), QStringLiteral("不存在"));
}

TEST_F(HostPackageLoader, FileThatIsNoLibrary) {
    const QString file = dir_.filePath(QStringLiteral("libQNPatient.so"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
    f.close();
    ExpectFailure(file, QStringLiteral("不能加载"));
}

TEST_F(HostPackageLoader, LibraryWithoutTheEntryPoints) {
    // Qt's own Xml library loads as a real shared library but lacks the package's entry points.
    // The test is skipped where that file isn't found under this name.
    const QString file = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Xml.so.6");
    if (!QFile::exists(file))
        GTEST_SKIP() << "no " << file.toStdString();
    ExpectFailure(file, QStringLiteral("没有导出CreateInstance"));
}

TEST_F(HostPackageLoader, PatientPackageLivesInTheProgramFolder) {
    // The package file name is appended to the given folder.
    EXPECT_EQ(qnhost::PackageLoader::PatientPackageFile(QStringLiteral("/opt/quinel")),
              QStringLiteral("/opt/quinel/libQNPatient.so"));
}

TEST_F(HostPackageLoader, RealPackageCreatesAndAnswersItsFunctions) {
    // QN_TEST_BIN_DIR comes from the build; the test is skipped until the package exists there.
    const QString file = qnhost::PackageLoader::PatientPackageFile(QStringLiteral(QN_TEST_BIN_DIR));
    if (!QFile::exists(file))
        GTEST_SKIP() << "the package has not been built";
    ASSERT_TRUE(loader_.Load(file, app_.get())) << loader_.Error().toStdString();
    QString data;
    // Function -1 answers with the form list, which must parse and hold 13 forms.
    EXPECT_EQ(loader_.Extension()->Execute(-1, 0, data), qn::ResultDone);
    const auto list = qnhost::ParseFormList(data);
    ASSERT_TRUE(list) << data.toStdString();
    EXPECT_EQ(list->items.size(), 13);
    loader_.Extension()->Execute(-8, 0, data);
    // After Unload the loader reports nothing loaded.
    loader_.Unload();
    EXPECT_FALSE(loader_.IsLoaded());
}

} // namespace
