// The audit as the administrators read it: found by patient (id or name), user, table and dates,
// the newest first, each row's fields old and new.
#include "database/procedures/audit.h"
#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/services/audit/auditlog.h"
#include "host/services/session/hosterror.h"
#include "tests/support/testdatabase.h"

using namespace qnhost;

namespace {

// The fixture seeds the organisation, dictionaries and demo patients, then writes four audit rows,
// so the cases below expect ids 1 to 4 in the order of writing. Row 1 is for patient 1 through its
// own VAA1 key. Rows 2 and 3 carry their patient in VAA01. Row 4 touches no patient.
class AuditLogTest : public testdb::DbTest {
protected:
    // The seeds go before the audit rows because a name filter has to find its patient in VAA1.
    void SetUp() override {
        DbTest::SetUp();
        qndb::SeedDemoOrganisation(*db);
        qndb::SeedDictionaries(*db);
        qndb::SeedDemoPatients(*db);
        Write("VAA1", "1", "王芳", {{QStringLiteral("VAA05"), QStringLiteral("张三")}});
        Write("VBL1", "7", "张敏", {{QStringLiteral("VAA01"), 1}, {QStringLiteral("VBL13"), 500}});
        Write("VBL1", "8", "张敏", {{QStringLiteral("VAA01"), 2}, {QStringLiteral("VBL13"), 80}});
        // Row 1 is moved back 40 days right after this, so it falls outside "today" and inside the
        // 45-to-30-days window.
        Write("Sys_Users", "3", "admin", {{QStringLiteral("Stopped"), 1}});
        // One row of last month.
        db->Run(QStringLiteral("UPDATE Sys_Audit SET ChangedAt = ? WHERE AuditID = 1"),
                {QDateTime::currentDateTime().addDays(-40)});
    }
    // Each row is an insert with an empty before map, so every field's old value reads as empty,
    // and all rows share workstation WS-1.
    void Write(const char* table, const char* key, const char* user, const QVariantMap& after) {
        qndb::WriteAudit(*db, {QString::fromLatin1(table),
                               QString::fromLatin1(key),
                               QStringLiteral("insert"),
                               {},
                               after,
                               QString::fromUtf8(user),
                               QStringLiteral("WS-1")});
    }
    // Ids keeps the order Find returns, so comparing the lists checks the newest-first order as
    // well as which rows match.
    QList<qint64> Ids(const AuditFilter& filter) {
        QList<qint64> ids;
        for (const AuditRow& row : AuditLog(*db).Find(filter))
            ids.append(row.id);
        return ids;
    }
};

// The filter is filled by position: patient, user, table, from, to, then a row limit. With a limit
// of 1, only row 4, the newest, comes back.
TEST_P(AuditLogTest, RowsAreFoundByEachFilter) {
    // This is patient 2's name as seeded. Only row 3 names VAA01 = 2, so a search by name must go
    // through the patient table.
    const QString patientName =
        db->Run(QStringLiteral("SELECT VAA05 FROM VAA1 WHERE VAA01 = 2")).Value(0, 0).toString();
    struct Case {
        const char* name;
        AuditFilter filter;
        QList<qint64> ids;
    } cases[] = {
        {"everything, newest first", {}, {4, 3, 2, 1}},
        {"patient by id", {QStringLiteral("1")}, {2, 1}},
        {"patient by name", {patientName}, {3}},
        {"a name nobody has", {QStringLiteral("' OR 1=1 --")}, {}},
        {"user", {QString(), QStringLiteral("张敏")}, {3, 2}},
        {"table", {QString(), QString(), QStringLiteral("Sys_Users")}, {4}},
        {"today", {QString(), QString(), QString(), QDate::currentDate(), QDate::currentDate()}, {4, 3, 2}},
        {"last month",
         {QString(), QString(), QString(), QDate::currentDate().addDays(-45),
          QDate::currentDate().addDays(-30)},
         {1}},
        {"the newest only", {QString(), QString(), QString(), {}, {}, 1}, {4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(c.filter), c.ids) << c.name;
}

// Find returns the newest first, so rows[1] is audit row 2: patient 1's deposit of 500 written by
// 张敏.
TEST_P(AuditLogTest, ARowShowsItsFieldsOldAndNew) {
    AuditFilter filter;
    filter.table = QStringLiteral("VBL1");
    const QList<AuditRow> rows = AuditLog(*db).Find(filter);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].patient, 1);
    EXPECT_EQ(rows[1].user, QStringLiteral("张敏"));
    // On PostgreSQL the server adds the database login the row came from.
    const QString login = GetParam() == qndb::Backend::PostgreSQL
                              ? u'@' + db->Run(QStringLiteral("SELECT session_user")).Value(0, 0).toString()
                              : QString();
    EXPECT_EQ(rows[1].workstation, QStringLiteral("WS-1") + login);
    ASSERT_EQ(rows[1].changes.size(), 2);
    EXPECT_EQ(rows[1].changes[1].field, QStringLiteral("VBL13"));
    EXPECT_EQ(rows[1].changes[1].before, QString());
    EXPECT_EQ(rows[1].changes[1].after, QStringLiteral("500"));
    // Tables lists each audited table once, in sorted order.
    EXPECT_EQ(AuditLog(*db).Tables(),
              (QStringList{QStringLiteral("Sys_Users"), QStringLiteral("VAA1"), QStringLiteral("VBL1")}));
    EXPECT_EQ(AuditLog::TableCaption(QStringLiteral("VBL1")), QStringLiteral("预交款"));
}

// A "to" date one day before "from" throws instead of returning an empty list.
TEST_P(AuditLogTest, ARangeEndingBeforeItStartsIsRefused) {
    AuditFilter filter;
    filter.from = QDate::currentDate();
    filter.to = filter.from.addDays(-1);
    EXPECT_THROW(AuditLog(*db).Find(filter), EHostError);
}

QN_DB_TEST_SUITE(AuditLogTest);

} // namespace
