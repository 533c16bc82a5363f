// Identifiers and sequences drawn in the database: bounds, continuation after existing values,
// and no duplicates when many clients draw at once.

#include "database/engine/query.h"
#include "database/procedures/counters.h"
#include "tests/support/testdatabase.h"

#include <QMutex>
#include <QSet>
#include <QThread>

using namespace qndb;

namespace {

class SequencesTest : public testdb::DbTest {
protected:
    qint64 NextVal(Connection& c, qint64 id) {
        Query q(&c, true);
        q.SetSql(QStringLiteral(
            "declare @Value int\r\nExec Core_Sequences_NextVal :ID, @Value out\r\nselect @Value Value"));
        q.Parameters().ByName("ID").SetInteger(id);
        q.Open();
        return q.Rows().Value(0, "Value").toLongLong();
    }
    qint64 NewId(const QString& table, const QString& column) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral("declare @Value int\r\nexec Core_NewID :ObjectName, :ColName, @Value "
                                "out\r\nselect @Value Value"));
        q.Parameters().ByName("ObjectName").SetText(table, 128);
        q.Parameters().ByName("ColName").SetText(column, 128);
        q.Open();
        return q.Rows().Value(0, "Value").toLongLong();
    }
    void AddSequence(qint64 id, qint64 minValue, qint64 maxValue,
                     std::optional<qint64> start = std::nullopt) {
        db->Run(QStringLiteral(
                    "INSERT INTO Core_SequenceObjects(ID, Code, ObjectName, ColName, Description, MinValue, "
                    "MaxValue) VALUES(?, ' ', ?, 'X01', ' ', ?, ?)"),
                {id, QStringLiteral("T%1").arg(id), minValue, maxValue});
        if (start)
            db->Run(QStringLiteral("INSERT INTO Core_Sequences(ID, Value) VALUES(?, ?)"), {id, *start});
    }
};

TEST_P(SequencesTest, NextValueRespectsItsBounds) {
    AddSequence(1, 1, 999999999, 57);
    EXPECT_EQ(NextVal(*db, 1), 58);
    EXPECT_EQ(NextVal(*db, 1), 59);
    AddSequence(2, 100, 101); // no current value yet: starts at the minimum
    EXPECT_EQ(NextVal(*db, 2), 100);
    EXPECT_EQ(NextVal(*db, 2), 101);
    EXPECT_THROW(NextVal(*db, 2), EDbError); // past the maximum: refused, not wrapped
    EXPECT_EQ(db->Run(QStringLiteral("SELECT Value FROM Core_Sequences WHERE ID = 2")).Value(0, 0).toInt(),
              101);
    EXPECT_THROW(NextVal(*db, 3), EDbError); // no such sequence
}

TEST_P(SequencesTest, NewIdContinuesAfterTheColumnsValues) {
    db->Run(QStringLiteral("INSERT INTO FHN1(FHN01) VALUES(57)"));
    EXPECT_EQ(NewId(QStringLiteral("FHN1"), QStringLiteral("FHN01")), 58);
    EXPECT_EQ(NewId(QStringLiteral("FHN1"), QStringLiteral("FHN01")), 59);
    EXPECT_EQ(NewId(QStringLiteral("Core_SequenceObjects"), QStringLiteral("ID")), 1);
    EXPECT_EQ(NewId(QStringLiteral("NoSuchTable"), QStringLiteral("ID")), 1);
    // A name that is not a plain identifier never reaches a statement's text.
    EXPECT_EQ(NewId(QStringLiteral("FHN1 --"), QStringLiteral("FHN01")), 1);
}

TEST_P(SequencesTest, RunningNumbersReserveBlocks) {
    EXPECT_EQ(DrawNumbers(*db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1), 1);
    EXPECT_EQ(DrawNumbers(*db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 10), 2);
    EXPECT_EQ(DrawNumbers(*db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1), 12);
    EXPECT_THROW(DrawNumbers(*db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 0), EDbError);
}

// Eight workstations draw 500 values each from the same sequence and the same counter.
TEST_P(SequencesTest, ConcurrentClientsNeverShareAValue) {
    AddSequence(7, 1, 999999999);
    constexpr int kClients = 8;
    constexpr int kDraws = 500;
    QList<QList<qint64>> sequenceValues(kClients), numbers(kClients);
    QStringList failures;
    QMutex mutex;
    QList<QThread*> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.append(QThread::create([&, c] {
            try {
                Connection own(database->Settings());
                own.Open();
                for (int i = 0; i < kDraws; ++i) {
                    sequenceValues[c].append(NextVal(own, 7));
                    numbers[c].append(DrawNumbers(own, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1));
                }
            } catch (const EDbError& e) {
                QMutexLocker lock(&mutex);
                failures.append(e.Message());
            }
        }));
        threads.last()->start();
    }
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    ASSERT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    for (const auto* drawn : {&sequenceValues, &numbers}) {
        QSet<qint64> seen;
        for (const QList<qint64>& values : *drawn)
            for (qint64 v : values)
                seen.insert(v);
        EXPECT_EQ(seen.size(), kClients * kDraws);
        EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), kClients * kDraws);
    }
}

// A save holds no identifier counter until it commits on PostgreSQL: another workstation draws the
// next identifier meanwhile, and the save's one stays used when the save is rolled back. Running
// numbers are the save's own and come back with a rollback. SQLite has one writer at a time.
TEST_P(SequencesTest, AnIdentifierDrawnInASaveIsNotHeldUntilItCommits) {
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "one writer at a time";
    std::unique_ptr<Connection> other = database->Connect();
    other->SetCommandTimeout(5);
    const qint64 first = DrawIdentifier(*db, QStringLiteral("VBL1"), QStringLiteral("VBL01"));
    const qint64 firstNumber = DrawNumbers(*db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1);
    db->Begin();
    const qint64 inSave = DrawIdentifier(*db, QStringLiteral("VBL1"), QStringLiteral("VBL01"));
    const qint64 numberInSave = DrawNumbers(*db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1);
    // Not kept waiting by the open save (the lock time-out would raise).
    other->Run(QStringLiteral("SET lock_timeout = '2s'"));
    EXPECT_EQ(DrawIdentifier(*other, QStringLiteral("VBL1"), QStringLiteral("VBL01")), inSave + 1);
    db->Rollback();
    EXPECT_EQ(inSave, first + 1);
    EXPECT_EQ(numberInSave, firstNumber + 1);
    EXPECT_EQ(DrawIdentifier(*db, QStringLiteral("VBL1"), QStringLiteral("VBL01")), inSave + 2);
    EXPECT_EQ(DrawNumbers(*db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1), firstNumber + 1);
}

QN_DB_TEST_SUITE(SequencesTest);

} // namespace
