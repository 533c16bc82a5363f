// Guarantees in the database: the save and deletion of a stay's guarantees, each rewriting the
// patient's summary in the same transaction (one guarantor, "多人担保" with the total, without
// limit, temporary, cleared when none is left), with their audit rows; the refusals that save
// nothing; a guarantor's name that is only ever a bound value; the patient merge moving the
// guarantees with the stays and its undo bringing them back.
#include "database/engine/dberror.h"
#include "database/engine/query.h"
#include "database/procedures/guaranteeprocedures.h"
#include "database/seed/demovisits.h"
#include "tests/support/testdatabase.h"

using namespace qndb;

namespace {

struct Guarantee {
    qint64 id;
    QString guarantor;
    QString amount;
    int temporary = 0;
    qint64 patient = 1;
    qint64 stay = 1;
};

class GuaranteesTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoHospital(*db);
        db->SetActor(QStringLiteral("张敏"));
    }
    void Save(const Guarantee& g) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral("Exec QNPatient_VBN1_Save :VBN01, :VAA01, :VAA07, :VBN04, :VBN05, :VBN06, "
                                ":VBN07, :BCK02, :BCK03, :VBN10, :VBN11"));
        auto& p = q.Parameters();
        p.ByName("VBN01").SetInteger(g.id);
        p.ByName("VAA01").SetInteger(g.patient);
        p.ByName("VAA07").SetInteger(g.stay);
        p.ByName("VBN04").SetText(g.guarantor);
        if (const auto amount = qn::Money::Parse(g.amount))
            p.ByName("VBN05").SetMoney(*amount);
        else
            p.ByName("VBN05").SetText(g.amount);
        p.ByName("VBN06").SetInteger(g.temporary);
        p.ByName("VBN07").SetInteger(7);
        p.ByName("BCK02").SetText(QStringLiteral("002"));
        p.ByName("BCK03").SetText(QStringLiteral("张敏"));
        p.ByName("VBN10").SetText(QStringLiteral("2026-12-14 10:00:00"));
        p.ByName("VBN11").SetText(QString());
        q.Execute();
    }
    void Delete(qint64 id) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral("Exec QNPatient_VBN1_Delete :VBN01"));
        q.Parameters().ByName("VBN01").SetInteger(id);
        q.Execute();
    }
    // The patient's summary: guarantor, total, temporary mark.
    std::tuple<QString, QString, int> Summary(qint64 patient = 1) {
        const RowSet row =
            db->Run(QStringLiteral("SELECT VAA53, VAA54, VAA55 FROM VAA1 WHERE VAA01 = ?"), {patient});
        const QVariant total = row.Value(0, 1);
        return {row.Value(0, 0).toString(), total.isNull() ? QString() : total.value<qn::Money>().ToText(),
                row.Value(0, 2).toInt()};
    }
    int Count(const QString& sql, const QVariantList& args = {}) {
        return db->Run(sql, args).Value(0, 0).toInt();
    }
};

TEST(GuaranteeSummaryTest, EachCase) {
    const auto money = [](const char* text) { return *qn::Money::Parse(QString::fromLatin1(text)); };
    struct Case {
        const char* name;
        QList<GuaranteeLine> lines;
        GuaranteeSummary expected;
    } cases[] = {
        {"none", {}, {}},
        {"one", {{QStringLiteral("李强"), money("5000"), false}}, {QStringLiteral("李强"), money("5000"), 0}},
        {"many",
         {{QStringLiteral("李强"), money("5000"), false}, {QStringLiteral("王芳"), money("1200.5"), false}},
         {QStringLiteral("多人担保"), money("6200.5"), 0}},
        {"unlimited",
         {{QStringLiteral("李强"), money("999999999"), false}, {QStringLiteral("王芳"), money("100"), false}},
         {QStringLiteral("多人担保"), money("999999999"), 0}},
        {"temporary",
         {{QStringLiteral("李强"), money("100"), false}, {QStringLiteral("王芳"), money("100"), true}},
         {QStringLiteral("多人担保"), money("200"), 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SummarizeGuarantees(c.lines), c.expected) << c.name;
}

TEST_P(GuaranteesTest, EverySaveAndDeletionRewritesTheSummary) {
    Save({1, QStringLiteral("李强"), QStringLiteral("5000")});
    EXPECT_EQ(Summary(), std::make_tuple(QStringLiteral("李强"), QStringLiteral("5000"), 0));
    Save({2, QStringLiteral("王芳"), QStringLiteral("1200.5"), 1});
    EXPECT_EQ(Summary(), std::make_tuple(QStringLiteral("多人担保"), QStringLiteral("6200.5"), 1));
    // A change keeps its identifier.
    Save({2, QStringLiteral("王芳"), QStringLiteral("999999999")});
    EXPECT_EQ(Summary(), std::make_tuple(QStringLiteral("多人担保"), QStringLiteral("999999999"), 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VBN1 WHERE VAA07 = 1")), 2);
    // Down to one: his name, not the stale "多人担保"; down to none: cleared.
    Delete(2);
    EXPECT_EQ(Summary(), std::make_tuple(QStringLiteral("李强"), QStringLiteral("5000"), 0));
    Delete(1);
    EXPECT_EQ(Summary(), std::make_tuple(QString(), QString(), 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'VBN1'")), 5);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'VAA1' AND RecordKey = '1'")),
        5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'VBN1' AND Operation = "
                                   "'delete' AND UserName = '张敏'")),
              2);
}

TEST_P(GuaranteesTest, RefusalsSaveNothing) {
    const Guarantee refused[] = {
        {1, QStringLiteral("  "), QStringLiteral("100")},            // no guarantor
        {1, QStringLiteral("李强"), QStringLiteral("-1")},           // below zero
        {1, QStringLiteral("李强"), QStringLiteral("abc")},          // letters
        {1, QStringLiteral("李强"), QStringLiteral("100"), 0, 2, 1}, // another patient's stay
        {0, QStringLiteral("李强"), QStringLiteral("100")},          // no identifier
    };
    for (const Guarantee& g : refused)
        EXPECT_THROW(Save(g), EDbError) << g.guarantor.toStdString() << g.amount.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VBN1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit")), 0);
    EXPECT_THROW(Delete(9), EDbError);
    // A guarantee is changed only within its own stay.
    Save({1, QStringLiteral("李强"), QStringLiteral("100")});
    EXPECT_THROW(Save({1, QStringLiteral("李强"), QStringLiteral("100"), 0, 2, 2}), EDbError);
}

TEST_P(GuaranteesTest, AGuarantorsNameIsStoredAsTyped) {
    const QString name = QStringLiteral("O'Brien'); DELETE FROM VAA1; --");
    Save({1, name, QStringLiteral("100")});
    EXPECT_EQ(std::get<0>(Summary()), name);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VAA1 WHERE VAA01 IN (1, 2)")), 2);
}

TEST_P(GuaranteesTest, TheMergeMovesGuaranteesWithTheStaysAndItsUndoBringsThemBack) {
    // Patient 1's stay ends: the merged patient's stay is the one open.
    db->Run(QStringLiteral("UPDATE VAE1 SET VAE26 = VAE11 WHERE VAE01 = 1"));
    Save({5, QStringLiteral("王芳"), QStringLiteral("300"), 0, 2, 2});
    Query merge(db.get(), true);
    merge.SetSql(QStringLiteral("Exec QNPatient_VAA1_Merage :VAA01 , :XML "));
    merge.Parameters().ByName("VAA01").SetInteger(1);
    merge.Parameters().ByName("XML").SetText(QStringLiteral(
        "<Root><VAA1><Ie VAA01=\"2\" selected=\"1\"/></VAA1><OperInfo UserName=\"王芳\"/></Root>"));
    merge.Execute();
    EXPECT_EQ(Count(QStringLiteral("SELECT VAA01 FROM VBN1 WHERE VBN01 = 5")), 1);
    // The kept patient's summary is that of his open stay, the one moved to him.
    EXPECT_EQ(Summary(), std::make_tuple(QStringLiteral("王芳"), QStringLiteral("300"), 0));
    // On the moved stay it is the kept patient's guarantee now.
    Save({5, QStringLiteral("王芳"), QStringLiteral("400"), 0, 1, 2});

    Query undo(db.get(), true);
    undo.SetSql(QStringLiteral("Exec QNPatient_VAA1_MergeUndo :VAA01, :UserName"));
    undo.Parameters().ByName("VAA01").SetInteger(1);
    undo.Parameters().ByName("UserName").SetText(QStringLiteral("王芳"));
    undo.Execute();
    EXPECT_EQ(Count(QStringLiteral("SELECT VAA01 FROM VBN1 WHERE VBN01 = 5")), 2);
    // The stay's guarantor goes back with it.
    EXPECT_EQ(Summary(), std::make_tuple(QString(), QString(), 0));
    EXPECT_EQ(Summary(2), std::make_tuple(QStringLiteral("王芳"), QStringLiteral("400"), 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'VBN1' AND "
                                   "RecordKey = '5' AND Operation = 'update'")),
              3); // changed after the move, moved and brought back (the first save inserts)
}

QN_DB_TEST_SUITE(GuaranteesTest);

} // namespace
