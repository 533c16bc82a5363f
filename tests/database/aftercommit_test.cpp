// Work asked to follow a transaction: it runs once the outermost one commits, once for its key, and
// never when the transaction is rolled back; its failure does not turn the committed save into one.
#include "tests/support/testdatabase.h"

using namespace qndb;

namespace {

class AfterCommitTest : public testdb::DbTest {};

TEST_P(AfterCommitTest, RunsOnceWhenTheOutermostTransactionCommits) {
    int runs = 0;
    int seenRows = -1;
    db->Run(QStringLiteral("CREATE TABLE T_After (N INTEGER)"));
    db->Begin();
    db->Run(QStringLiteral("INSERT INTO T_After VALUES (1)"));
    db->Begin();
    db->AfterCommit(QStringLiteral("k"), [&] {
        ++runs;
        seenRows = db->Run(QStringLiteral("SELECT COUNT(*) FROM T_After")).Value(0, 0).toInt();
    });
    db->AfterCommit(QStringLiteral("k"), [&] { runs += 100; }); // the same key: asked once
    db->Commit();
    EXPECT_EQ(runs, 0) << "a save point is not the end of the transaction";
    db->Commit();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seenRows, 1) << "runs after the commit, with no transaction open";
    EXPECT_EQ(db->TransactionDepth(), 0);

    db->AfterCommit(QStringLiteral("k"), [&] { ++runs; });
    EXPECT_EQ(runs, 2) << "no transaction open: at once";
}

TEST_P(AfterCommitTest, ForgottenWhenRolledBackAndAFailureIsNotRaised) {
    int runs = 0;
    db->Begin();
    db->AfterCommit(QStringLiteral("k"), [&] { ++runs; });
    db->Rollback();
    db->Begin();
    db->Commit();
    EXPECT_EQ(runs, 0);

    bool after = false;
    EXPECT_NO_THROW(db->InTransaction([&] {
        db->AfterCommit(QStringLiteral("fails"), [&] { db->Run(QStringLiteral("SELECT * FROM T_Missing")); });
        db->AfterCommit(QStringLiteral("next"), [&] { after = true; });
    }));
    EXPECT_TRUE(after) << "one failing piece of work does not stop the next";
}

QN_DB_TEST_SUITE(AfterCommitTest);

} // namespace
