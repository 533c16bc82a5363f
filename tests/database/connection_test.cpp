// Opening connections: a database the host has not prepared is not created behind its back; a
// text of several statements cut where the server would cut it.

#include "database/engine/connection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qndb;

TEST(ConnectionTest, ExistingOnlyWhenAsked) {
    QTemporaryDir dir;
    ConnectionSettings settings;
    settings.database = dir.filePath(QStringLiteral("病人 数据.db"));
    settings.createIfMissing = false;
    Connection strict(settings);
    EXPECT_THROW(strict.Open(), EDbError);
    EXPECT_FALSE(QFile::exists(settings.database));

    settings.createIfMissing = true;
    Connection creating(settings);
    creating.Open();
    creating.Run(QStringLiteral("CREATE TABLE T (X INTEGER)"));
    creating.Close();

    strict.Open(); // now it is there: a path with blanks and Chinese opens as a URI too
    EXPECT_TRUE(strict.Run(QStringLiteral("SELECT COUNT(*) FROM T")).Value(0, 0).toInt() == 0);
}

TEST(ConnectionTest, SettingsTextMasksThePassword) {
    const ConnectionSettings s = ConnectionSettings::Parse(
        QStringLiteral("Provider=PostgreSQL;Host=db;Port=5433;Database=quinel;User ID=qn;Password=\"p;w\""));
    EXPECT_EQ(s.password, QStringLiteral("p;w"));
    EXPECT_EQ(s.port, 5433);
    EXPECT_FALSE(s.ToString().contains(QStringLiteral("p;w")));
    EXPECT_EQ(ConnectionSettings::Parse(s.ToString(true)).password, QStringLiteral("p;w"));
    EXPECT_THROW(ConnectionSettings::Parse(QStringLiteral("Provider=Oracle;Data Source=x")), EDbError);
}

namespace {

// Statements are cut at ";" outside literals and comments, and a trigger's BEGIN ... END body
// stays with its trigger.
TEST(ConnectionTest, StatementsAreCutOutsideLiteralsAndTriggerBodies) {
    const QStringList cut = qndb::SplitStatements(QStringLiteral(
        "INSERT INTO T VALUES('a;b'); -- c;d\n"
        "CREATE TRIGGER X AFTER INSERT ON T BEGIN DELETE FROM U; INSERT INTO U VALUES(1); END;\n"
        "CREATE TRIGGER Y AFTER DELETE ON T FOR EACH ROW EXECUTE FUNCTION F();"
        "SELECT 1"));
    ASSERT_EQ(cut.size(), 4) << cut.join(u'|').toStdString();
    EXPECT_EQ(cut[0].trimmed(), QStringLiteral("INSERT INTO T VALUES('a;b')"));
    EXPECT_TRUE(cut[1].trimmed().endsWith(QStringLiteral("INSERT INTO U VALUES(1); END")))
        << cut[1].toStdString();
    EXPECT_TRUE(cut[2].trimmed().startsWith(QStringLiteral("CREATE TRIGGER Y")));
    EXPECT_EQ(cut[3].trimmed(), QStringLiteral("SELECT 1"));
}

} // namespace
