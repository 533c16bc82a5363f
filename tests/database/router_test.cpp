// Statement forms on both backends: batches with out values, calls, the roll-back statement,
// server functions, idioms, replica routing and procedure failures.

#include "database/engine/procedureregistry.h"
#include "database/engine/query.h"
#include "database/schema/migration.h"
#include "tests/support/testdatabase.h"

using namespace qndb;

namespace {

// Registers three procedures in the process-wide ProcedureRegistry, then each test drives them
// through Query texts in the package's batch forms, on whichever backend the test runs.
class RouterTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The static's initializer runs only on the first SetUp, so later tests and backends reuse
        // the same entries instead of adding them again.
        static bool registered = [] {
            ProcedureRegistry& r = ProcedureRegistry::Instance();
            // Writes a row, then fails when asked to: the row must not survive.
            r.AddProcedure(
                QStringLiteral("Test_WriteThenFail"),
                {{QStringLiteral("ID"), FieldType::Integer}, {QStringLiteral("Fail"), FieldType::Integer}},
                [](ProcedureCall& call) {
                    // ID is the key, so a test can count Core_Sequences rows to see whether this
                    // write survived the failure raised after it.
                    call.Db().Run(QStringLiteral("INSERT INTO Core_Sequences(ID, Value) VALUES(?, 1)"),
                                  {call.ArgInt(0)});
                    if (call.ArgInt(1))
                        call.Raise(QStringLiteral("病人[%1]不存在.").arg(call.ArgInt(0)));
                });
            // Doubles its in/out argument and reports the sum of the others.
            r.AddProcedure(QStringLiteral("Test_Double"),
                           {{QStringLiteral("A"), FieldType::Integer, true},
                            {QStringLiteral("B"), FieldType::Integer},
                            {QStringLiteral("C"), FieldType::Integer, true}},
                           [](ProcedureCall& call) {
                               // With A=21 and B=1 this writes A=42 and C=22; with A=5 from a
                               // declared variable and B=7 it writes A=10 and C=12.
                               const qint64 a = call.ArgInt(0);
                               call.SetOut(0, a * 2);
                               call.SetOut(2, call.ArgInt(1) + a);
                           });
            // Answers its money argument as it arrived, in ten-thousandths.
            r.AddProcedure(QStringLiteral("Test_Money"),
                           {{QStringLiteral("Amount"), FieldType::Money},
                            {QStringLiteral("Stored"), FieldType::Integer, true}},
                           [](ProcedureCall& call) {
                               // The argument is qn::Money only if the call converted the bound
                               // value by the declared type; 12.3456 gives 123456 units.
                               const QVariant v = call.Arg(0);
                               if (v.metaType() != QMetaType::fromType<qn::Money>())
                                   call.Raise(QStringLiteral("not money"));
                               call.SetOut(1, v.value<qn::Money>().Units());
                           });
            return true;
        }();
        (void)registered;
    }

    // Parameter checking is on, so :names in the text are collected as parameters the test then
    // sets by name.
    Query NewQuery(const QString& sql) {
        Query q(db.get(), true);
        q.SetSql(sql);
        return q;
    }
    // The table name is appended to the text unquoted, so callers pass only fixed names.
    int Count(const QString& table) {
        return db->Run(QStringLiteral("SELECT COUNT(*) FROM ") + table).Value(0, 0).toInt();
    }
};

// A numbered script's comment may hold a quote ("the patient's stay"): the placeholders after it
// are still bound, on either engine.
TEST_P(RouterTest, AQuoteInACommentHidesNoPlaceholder) {
    const RowSet row =
        db->Run(QStringLiteral("SELECT ? AS x -- the patient's stay\n, ? AS y /* it's */ , 3 AS z"),
                {1, QStringLiteral("O'Neil")});
    EXPECT_EQ(row.Value(0, 0).toInt(), 1);
    EXPECT_EQ(row.Value(0, 1).toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(row.Value(0, 2).toInt(), 3);
}

// @Id starts at 5 and is passed as the in/out A, so it becomes 10 and the final Select returns it
// as VAA01. C receives B+A = 7+5 = 12 through :C out. Declaring @Id and setting @id shows variable
// names match regardless of case.
TEST_P(RouterTest, BatchWithVariablesGivesItsRow) {
    Query q =
        NewQuery(QStringLiteral("Declare @Id integer \r\nset @id =5\r\nExec Test_Double @Id out  ,:B, :C "
                                "out\r\nSelect @Id As VAA01"));
    q.Parameters().ByName("B").SetInteger(7);
    q.Open();
    ASSERT_EQ(q.Rows().RowCount(), 1);
    EXPECT_EQ(q.Rows().Value(0, "VAA01").toInt(), 10);
    EXPECT_EQ(q.Parameters().ByName("C").value.toInt(), 12);
}

// A procedure's declaration, not the parameter's name, makes an amount money: bound as text or
// as a number it arrives exact.
TEST_P(RouterTest, DeclaredMoneyArrivesExact) {
    // The text and the double must both arrive as exactly 123456 units; neither goes through a
    // binary rounding on the way.
    for (const QVariant& bound : {QVariant(QStringLiteral("12.3456")), QVariant(12.3456)}) {
        Query q = NewQuery(QStringLiteral("Exec Test_Money :X, :S out"));
        q.Parameters().ByName("X").Set(bound);
        q.Execute();
        EXPECT_EQ(q.Parameters().ByName("S").value.toLongLong(), 123456);
    }
    // Text with a currency sign after the digits is refused with EDbError.
    Query bad = NewQuery(QStringLiteral("Exec Test_Money :X, :S out"));
    bad.Parameters().ByName("X").Set(QStringLiteral("12元"));
    EXPECT_THROW(bad.Execute(), EDbError);
}

TEST_P(RouterTest, CallsThatDoNotFitTheDeclarationAreRefused) {
    // One argument too many, and an output passed as an input.
    for (const char* sql : {"Exec Test_Money :X, :S out, :T", "Exec Test_Money :X, :S"}) {
        Query q = NewQuery(QString::fromLatin1(sql));
        q.Parameters().ByName("X").Set(QStringLiteral("1"));
        try {
            q.Execute();
            ADD_FAILURE() << sql;
        } catch (const EDbError& e) {
            // The refusal names the procedure, so the caller can tell which declaration the call
            // failed to fit.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Test_Money"))) << e.what();
        }
    }
}

// A plain Exec with :name out arguments writes the procedure's outputs back into those parameters
// once Execute returns.
TEST_P(RouterTest, PlainCallWritesBackOutParameters) {
    Query q = NewQuery(QStringLiteral("Exec Test_Double :A out, :B, :C out"));
    q.Parameters().ByName("A").SetInteger(21);
    q.Parameters().ByName("B").SetInteger(1);
    q.Execute();
    EXPECT_EQ(q.Parameters().ByName("A").value.toInt(), 42);
    EXPECT_EQ(q.Parameters().ByName("C").value.toInt(), 22);
}

TEST_P(RouterTest, BatchOpenedWithoutSelectGivesNoRows) {
    // Arguments bind by position, so :VAA01 fills the procedure's declared ID.
    Query q = NewQuery(QStringLiteral("Exec Test_WriteThenFail :VAA01 , :Fail "));
    q.Parameters().ByName("VAA01").SetInteger(3);
    q.Parameters().ByName("Fail").SetInteger(0);
    // Opening a batch with no Select leaves the query active with an empty row set, and the
    // procedure's insert is kept.
    q.Open();
    EXPECT_TRUE(q.Active());
    EXPECT_TRUE(q.Rows().IsEmpty());
    EXPECT_EQ(Count("Core_Sequences"), 1);
}

// The raised message reaches the caller unchanged, OnError sees it exactly once, the procedure's
// insert is undone and no transaction stays open.
TEST_P(RouterTest, ProcedureFailureReachesTheCallerAndIsRolledBack) {
    QStringList errors;
    db->OnError = [&](const EDbError& e) { errors.append(e.Message()); };
    Query q = NewQuery(QStringLiteral("Exec Test_WriteThenFail :VAA01 , :Fail"));
    q.Parameters().ByName("VAA01").SetInteger(9);
    q.Parameters().ByName("Fail").SetInteger(1);
    try {
        q.Execute();
        FAIL() << "the procedure's failure was swallowed";
    } catch (const EDbError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("病人[9]不存在."));
    }
    EXPECT_EQ(errors, QStringList{QStringLiteral("病人[9]不存在.")}); // reported once
    EXPECT_EQ(Count("Core_Sequences"), 0);
    EXPECT_EQ(db->TransactionDepth(), 0);
}

TEST_P(RouterTest, UnknownProcedureIsAnError) {
    Query q = NewQuery(QStringLiteral("Exec No_Such_Proc :A"));
    q.Parameters().ByName("A").SetInteger(1);
    EXPECT_THROW(q.Execute(), EDbError);
}

// Two Begin calls nest to depth 2; the rollback text, run without parameter checking, ends both
// levels at once and discards the insert.
TEST_P(RouterTest, RollbackStatementEndsWhatIsOpen) {
    db->Begin();
    db->Run(QStringLiteral("INSERT INTO Core_Sequences(ID, Value) VALUES(1, 1)"));
    db->Begin();
    Query q(db.get(), false);
    q.SetSql(QStringLiteral("IF @@TRANCOUNT>0 ROLLBACK TRAN"));
    q.Execute();
    EXPECT_EQ(db->TransactionDepth(), 0);
    EXPECT_EQ(Count("Core_Sequences"), 0);
    q.Execute(); // nothing open: nothing happens
}

// The version function answers the text for the newest migration's number, and getdate answers the
// local time, checked to within five seconds.
TEST_P(RouterTest, ServerFunctions) {
    Query q = NewQuery(QStringLiteral("select dbo.Get_SYS_DBVer()"));
    q.Open();
    EXPECT_EQ(q.Rows().Value(0, 0).toString(), DatabaseVersionText(SchemaMigrations().last().number));
    q.SetSql(QStringLiteral("SELECT getdate()"));
    q.Open();
    const QDateTime now = q.Rows().Value(0, 0).toDateTime();
    ASSERT_TRUE(now.isValid());
    EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 5);
}

// Isnull, the bracketed column, the dbo. prefix, getdate and a date-literal comparison must all
// run on both backends. Excluding ID 2 leaves a maximum of 10.
TEST_P(RouterTest, IdiomsRunOnTheBackend) {
    db->Run(QStringLiteral("INSERT INTO Core_Sequences(ID, Value) VALUES(1, 10), (2, 20)"));
    Query q =
        NewQuery(QStringLiteral("select Isnull(max([Value]), 0) As Value from dbo.Core_Sequences where ID <> "
                                ":ID and getdate() > '2000-01-01 00:00:00'"));
    q.Parameters().ByName("ID").SetInteger(2);
    q.Open();
    EXPECT_EQ(q.Rows().Value(0, "Value").toInt(), 10);
}

// With parameter checking off no :name is collected, so colons inside literals stay as plain text.
TEST_P(RouterTest, WithoutParameterCheckColonsStayText) {
    Query q(db.get(), false);
    q.SetSql(QStringLiteral("select ':x' As A, '10:30:00' As B"));
    EXPECT_EQ(q.Parameters().Count(), 0);
    q.Open();
    EXPECT_EQ(q.Rows().Value(0, "A").toString(), ":x");
    EXPECT_EQ(q.Rows().Value(0, "B").toString(), "10:30:00");
}

// A statement marked with the --UseSlave comment goes to the replica when one is given; an
// unmarked statement, or any statement with a null replica, goes to db.
TEST_P(RouterTest, ReplicaTakesMarkedStatements) {
    auto replica = database->Connect();
    EXPECT_EQ(&ConnectionFor(QStringLiteral("select 1 --UseSlave"), *db, replica.get()), replica.get());
    EXPECT_EQ(&ConnectionFor(QStringLiteral("select 1"), *db, replica.get()), db.get());
    EXPECT_EQ(&ConnectionFor(QStringLiteral("select 1 --UseSlave"), *db, nullptr), db.get());
}

TEST_P(RouterTest, MoneyIsExactBothWays) {
    // 0.1 added ten times and 1.10 + 2.20 are where binary floating point goes wrong.
    for (int i = 1; i <= 10; ++i)
        db->Run(QStringLiteral("INSERT INTO FHN1(FHN01, FHN14) VALUES(?, ?)"),
                {i, QVariant::fromValue(qn::Money::Parse(QStringLiteral("0.1")).value())});
    Query q = NewQuery(QStringLiteral("INSERT INTO FHN1(FHN01, FHN14) VALUES(:FHN01, :FHN14)"));
    q.Parameters().ByName("FHN01").SetInteger(11);
    // The ten rows sum to 1.0, and adding 1.1 and 2.2 gives exactly 4.3. Row 11 reads back as 1.1,
    // with the trailing zero dropped.
    q.Parameters().ByName("FHN14").Set(1.10); // a number bound to a money column is stored exactly
    q.Execute();
    q.Parameters().ByName("FHN01").SetInteger(12);
    q.Parameters().ByName("FHN14").Set(QStringLiteral("2.20"));
    q.Execute();
    const RowSet sum = db->Run(QStringLiteral("SELECT SUM(FHN14) As FHN14 FROM FHN1"));
    EXPECT_EQ(sum.Value(0, "FHN14").value<qn::Money>(), qn::Money::Parse(QStringLiteral("4.3")).value());
    const RowSet one = db->Run(QStringLiteral("SELECT FHN14 FROM FHN1 WHERE FHN01 = 11"));
    EXPECT_EQ(one.Value(0, "FHN14").value<qn::Money>().ToText(), QStringLiteral("1.1"));
}

// The {BLOB} and {DATETIME} markers are replaced by MigrationText with the column types of the
// running backend.
TEST_P(RouterTest, BlobsDatesAndNullsTravelBothWays) {
    db->Run(MigrationText(
        QStringLiteral("CREATE TABLE T_Values (ID INTEGER, Photo {BLOB}, Taken {DATETIME}, Note "
                       "VARCHAR(20))"),
        GetParam()));
    // The bytes include a zero byte, 0xff and two single quotes; the length 5 keeps the bytes
    // after the zero.
    const QByteArray photo("\x0a\xff\x00\x27'", 5);
    const QDateTime taken = QDateTime::fromString(QStringLiteral("2018-11-07 10:30:00.123"),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    Query q = NewQuery(
        QStringLiteral("INSERT INTO T_Values(ID, Photo, Taken, Note) VALUES(:ID, :Photo, :Taken, :Note)"));
    q.Parameters().ByName("ID").SetInteger(1);
    q.Parameters().ByName("Photo").Set(photo, FieldType::Blob);
    q.Parameters().ByName("Taken").SetDateTime(taken);
    q.Parameters().ByName("Note").SetNull();
    // Execute returns the affected row count, one for this insert.
    EXPECT_EQ(q.Execute(), 1);
    // The literals span the whole day, so the stored value must compare as a date time on each
    // backend.
    q.SetSql(QStringLiteral(
        "SELECT Photo, Taken, Note FROM T_Values WHERE Taken between '2018-11-07 00:00:00' and "
        "'2018-11-07 23:59:59' and ID = :ID"));
    q.Parameters().ByName("ID").SetInteger(1);
    q.Open();
    ASSERT_EQ(q.Rows().RowCount(), 1);
    EXPECT_EQ(q.Rows().Value(0, "Photo").toByteArray(), photo);
    // The value read back goes through ToDateTime and must equal the original down to its
    // milliseconds.
    EXPECT_EQ(ToDateTime(q.Rows().Value(0, "Taken")), taken);
    EXPECT_TRUE(q.Rows().Value(0, "Note").isNull());
}

QN_DB_TEST_SUITE(RouterTest);

} // namespace
