// Visit cards in the database: a card issued, replaced, changed and taken back with its bill, fee
// and audit; the refusals that save nothing; one card number held once, also when desks issue it
// at the same moment; the password kept only as a hash; the patient merge moving cards and its
// undo bringing them back.
#include "database/engine/procedureregistry.h"
#include "database/engine/query.h"
#include "database/procedures/cardprocedures.h"
#include "database/procedures/registration.h"
#include "database/seed/demovisits.h"
#include "tests/support/concurrently.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QMutex>

using namespace qndb;

namespace {

// The call text as the dialog sends it, line breaks included. Enter fills its sixteen parameters
// by name, and the order check below expects the registry to list them in this same order.
const char* const kEntry = "Exec QNPatient_Card_Entry :CardNo,:CardZh,:Password,:FAB03,:VAA01,\r\n"
                           ":VAA07,:BDN01,:BBY01,:BBY25,:BCK01A,:BCK01B,:ACF01,:BCE01,:BCE02,\r\n"
                           ":BCE03,:AType";
// The plain password. The hash test searches for it in the stored hash, in the audit changes and
// in every database file.
const char* const kPassword = "Kp93tTz!";

// One issuing request, brace-initialised in field order. For example, {1, "C0002", "5.00", 1}
// means patient 1, number C0002, 5.00, charged on account.
struct Issue {
    qint64 patient = 1;
    QString cardNo;
    QString amount = QStringLiteral("5.00");
    int charge = 0; // 0 cash, 1 on account
    QString password = QString::fromLatin1(kPassword);
};

// Each test starts from the seeded demo hospital with 张敏 as the acting user. The card rows are
// expected to record that same name in BCE03.
class CardsTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoHospital(*db);
        db->SetActor(QStringLiteral("张敏"));
    }
    // Static and taking a connection, so that the race test can issue on each desk's own
    // connection. CardNo, CardZh and FAB03 all receive the same number. A refusal leaves Execute
    // by throwing EDbError, which the tests catch.
    static void Enter(Connection& c, const Issue& i) {
        Query q(&c, true);
        q.SetSql(QString::fromLatin1(kEntry));
        auto& p = q.Parameters();
        for (const char* name : {"CardNo", "CardZh", "FAB03"})
            p.ByName(QString::fromLatin1(name)).SetText(i.cardNo);
        p.ByName("Password").SetText(i.password);
        p.ByName("VAA01").SetInteger(i.patient);
        p.ByName("VAA07").SetInteger(0);
        p.ByName("BDN01").SetText(QString());
        p.ByName("BBY01").SetInteger(1);
        p.ByName("BBY25").SetText(i.amount);
        p.ByName("BCK01A").SetInteger(1);
        p.ByName("BCK01B").SetInteger(1);
        p.ByName("ACF01").SetInteger(0);
        p.ByName("BCE01").SetInteger(2);
        p.ByName("BCE02").SetText(QStringLiteral("002"));
        p.ByName("BCE03").SetText(QStringLiteral("张敏"));
        p.ByName("AType").SetInteger(i.charge);
        q.Execute();
    }
    void Enter(const Issue& i) { Enter(*db, i); }
    // The CardNo parameter receives the card record's id (VBR01), as returned by Held, not the
    // card's number. The unknown-record refusal below names 987654 as a record.
    void Back(qint64 patient, qint64 card) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral("Exec QNPatient_Card_Back :VAA01,:CardNo "));
        q.Parameters().ByName("VAA01").SetInteger(patient);
        q.Parameters().ByName("CardNo").SetInteger(card);
        q.Execute();
    }
    QVariant Scalar(const QString& sql, const QVariantList& args = {}) {
        return db->Run(sql, args).Value(0, 0);
    }
    // Finds the card row that carries this number with VBR07 = 0. In these tests 0 is read as
    // held, 1 as taken back and 2 as given up.
    qint64 Held(const QString& cardNo) {
        return Scalar(QStringLiteral("SELECT VBR01 FROM VBR1 WHERE VAA65 = ? AND VBR07 = 0"), {cardNo})
            .toLongLong();
    }
    // The table name is spliced into the SQL text, so only the literal names written in the tests
    // are passed.
    int Count(const char* table) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
};

// The card procedure's parameters, in the order the dialog sends them.
TEST_P(CardsTest, TheProceduresTakeTheirParametersInOrder) {
    // Registers the procedures before the registry is searched.
    InstallDatabaseProcedures();
    const ProcedureEntry* entry =
        ProcedureRegistry::Instance().FindProcedure(QStringLiteral("QNPatient_Card_Entry"));
    ASSERT_NE(entry, nullptr);
    QStringList names;
    for (const ProcParam& p : entry->params)
        names << p.name;
    EXPECT_EQ(names.join(u','),
              QStringLiteral("CardNo,CardZh,Password,FAB03,VAA01,VAA07,BDN01,BBY01,BBY25,BCK01A,"
                             "BCK01B,ACF01,BCE01,BCE02,BCE03,AType"));
    const ProcedureEntry* back =
        ProcedureRegistry::Instance().FindProcedure(QStringLiteral("QNPatient_Card_Back"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->params.size(), 2);
    EXPECT_EQ(back->params[0].name, QStringLiteral("VAA01"));
    EXPECT_EQ(back->params[1].name, QStringLiteral("CardNo"));
}

// Issued in cash, replaced when lost (charged), changed (free), taken back; the number taken back
// is another patient's afterwards.
TEST_P(CardsTest, ACardIsIssuedReplacedChangedAndTakenBack) {
    // A first issue paid in cash: VBR06 is 1, the bill number starts with KF, the fee is 5, and
    // VAK01 points to a cash charge carrying the same bill number.
    Enter({1, QStringLiteral("C0001")});
    const qint64 first = Held(QStringLiteral("C0001"));
    ASSERT_GT(first, 0);
    RowSet card = db->Run(
        QStringLiteral("SELECT VAA01, VBR06, VAI04, VAJ36, VAK01, BBY01, BCE03 FROM VBR1 WHERE VBR01 = ?"),
        {first});
    EXPECT_EQ(card.Value(0, "VBR06").toInt(), 1);
    EXPECT_TRUE(card.Value(0, "VAI04").toString().startsWith(QStringLiteral("KF")));
    EXPECT_EQ(card.Value(0, "VAJ36").value<qn::Money>(), qn::Money::FromInteger(5));
    EXPECT_EQ(card.Value(0, "BCE03").toString(), QStringLiteral("张敏"));
    const qint64 charge = card.Value(0, "VAK01").toLongLong();
    ASSERT_GT(charge, 0);
    const RowSet cash = db->Run(QStringLiteral("SELECT VAK04, VAI04 FROM VAK1 WHERE VAK01 = ?"), {charge});
    EXPECT_EQ(cash.Value(0, 0).value<qn::Money>(), qn::Money::FromInteger(5));
    EXPECT_EQ(cash.Value(0, 1).toString(), card.Value(0, "VAI04").toString());
    // The patient row keeps the number of the card the patient currently holds.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA65 FROM VAA1 WHERE VAA01 = 1")).toString(),
              QStringLiteral("C0001"));

    // The second issue is on account and the third has an amount of 0, paid in cash. Each new card
    // marks the one before it as given up, so rows 0 and 1 both end with VBR07 = 2.
    Enter({1, QStringLiteral("C0002"), QStringLiteral("5.00"), 1});
    Enter({1, QStringLiteral("C0003"), QStringLiteral("0")});
    const RowSet all =
        db->Run(QStringLiteral("SELECT VAA65, VBR06, VBR07, VAK01 FROM VBR1 WHERE VAA01 = 1 ORDER BY VBR01"));
    ASSERT_EQ(all.RowCount(), 3);
    EXPECT_EQ(all.Value(0, 2).toInt(), 2);      // given up
    EXPECT_EQ(all.Value(1, 1).toInt(), 2);      // a replacement
    EXPECT_EQ(all.Value(1, 3).toLongLong(), 0); // on account: no cash charge
    EXPECT_EQ(all.Value(1, 2).toInt(), 2);
    EXPECT_EQ(all.Value(2, 1).toInt(), 3); // a change
    EXPECT_EQ(all.Value(2, 2).toInt(), 0);
    // Three cards give three distinct bill numbers.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT VAI04) FROM VBR1")).toInt(), 3);

    const qint64 last = Held(QStringLiteral("C0003"));
    // Taking back sets VBR07 to 1 and clears both the patient's card number and the password hash
    // in VAA67.
    Back(1, last);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBR07 FROM VBR1 WHERE VBR01 = ?"), {last}).toInt(), 1);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT VAA65 FROM VAA1 WHERE VAA01 = 1")).isNull());
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT VAA67 FROM VAA1 WHERE VAA01 = 1")).isNull());

    // After the take-back the same number can be issued to another patient.
    Enter({2, QStringLiteral("C0003")});
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT VAA01 FROM VBR1 WHERE VBR01 = ?"), {Held(QStringLiteral("C0003"))})
            .toInt(),
        2);
}

// Each refusal names its reason and saves nothing.
TEST_P(CardsTest, RefusalsSaveNothing) {
    // The table counts are taken before any refusal. Each case must throw EDbError with its reason
    // in the message. The cases are a blank or whitespace-only number, no patient, an unknown
    // patient, a number already held (by another patient or by its own holder), a negative amount,
    // and a take-back by the wrong patient or of an unknown record.
    Enter({1, QStringLiteral("C0001")});
    const qint64 held = Held(QStringLiteral("C0001"));
    const int cards = Count("VBR1");
    const int audit = Count("Sys_Audit");
    const struct {
        std::function<void()> save;
        QString reason;
    } cases[] = {
        {[&] {
             Enter({1, QString()});
         },
         QStringLiteral("卡号不能为空.")},
        {[&] {
             Enter({1, QStringLiteral("   ")});
         },
         QStringLiteral("卡号不能为空.")},
        {[&] {
             Enter({0, QStringLiteral("C0009")});
         },
         QStringLiteral("病人不能为空.")},
        {[&] {
             Enter({999, QStringLiteral("C0009")});
         },
         QStringLiteral("病人[999]不存在.")},
        {[&] {
             Enter({2, QStringLiteral("C0001")});
         },
         QStringLiteral("卡号[C0001]已被病人[")},
        {[&] {
             // Issuing a held number again to the patient who already holds it is refused in the
             // same way as issuing it to another patient.
             Enter({1, QStringLiteral("C0001")});
         },
         QStringLiteral("卡号[C0001]已被病人[")},
        {[&] {
             Enter({2, QStringLiteral("C0009"), QStringLiteral("-1")});
         },
         QStringLiteral("金额不能小于0.")},
        {[&] { Back(2, held); }, QStringLiteral("不属于病人[2]")},
        {[&] { Back(1, 987654); }, QStringLiteral("就诊卡记录[987654]不存在.")},
    };
    for (const auto& c : cases) {
        try {
            c.save();
            ADD_FAILURE() << "saved: " << c.reason.toStdString();
        } catch (const EDbError& e) {
            EXPECT_TRUE(e.Message().contains(c.reason)) << e.Message().toStdString();
        }
    }
    // The one take-back that succeeds. Repeating it is refused with the "already taken back"
    // reason.
    Back(1, held);
    try {
        Back(1, held);
        ADD_FAILURE() << "taken back twice";
    } catch (const EDbError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("已退卡"))) << e.Message().toStdString();
    }
    // The card count is unchanged because the take-back updates the existing row instead of
    // removing it.
    EXPECT_EQ(Count("VBR1"), cards);
    EXPECT_EQ(Count("Sys_Audit"), audit + 2); // the one return only
}

// Desks issuing one number to different patients at the same moment: one card, the others told.
TEST_P(CardsTest, ACardNumberIsHeldOnceAlsoWhenDesksIssueItAtOnce) {
    constexpr int kDesks = 4;
    // Four desks, each on its own connection, issue SAME-1 to patients 1 through 4 on account with
    // an empty password. Exactly one may save. The other three must end as refusals naming the
    // held number, with no other failures.
    const DeskRace race = RaceDesks(kDesks, database->Settings(), [&](Connection& own, int desk) {
        Enter(own, {desk + 1, QStringLiteral("SAME-1"), QStringLiteral("5.00"), 1, QString()});
    });
    EXPECT_TRUE(race.failures.isEmpty()) << race.failures.join(u'\n').toStdString();
    EXPECT_EQ(race.saved, 1);
    ASSERT_EQ(race.refusals.size(), kDesks - 1);
    for (const QString& refusal : race.refusals)
        EXPECT_TRUE(refusal.contains(QStringLiteral("卡号[SAME-1]已被"))) << refusal.toStdString();
    // Only one row ever carries the number, so no desk's save slipped past the check.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBR1 WHERE VAA65 = 'SAME-1'")).toInt(), 1);
}

// The password is kept as a salted hash and checked against it; the audit tells that it changed,
// never its value or its hash; the database file holds it nowhere.
TEST_P(CardsTest, ThePasswordIsKeptOnlyAsAHash) {
    // The issue stores an argon2id hash in VAA67, and the hash must not contain the plain text.
    Enter({1, QStringLiteral("C0001")});
    const QString hash = Scalar(QStringLiteral("SELECT VAA67 FROM VAA1 WHERE VAA01 = 1")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QString::fromLatin1(kPassword)));
    // The check passes only for the right number with the right password. A wrong password and an
    // unknown number both fail.
    EXPECT_TRUE(CheckCardPassword(*db, QStringLiteral("C0001"), QString::fromLatin1(kPassword)));
    EXPECT_FALSE(CheckCardPassword(*db, QStringLiteral("C0001"), QStringLiteral("wrong")));
    EXPECT_FALSE(CheckCardPassword(*db, QStringLiteral("C0404"), QString::fromLatin1(kPassword)));
    Query check(db.get(), true);
    // The same check is also reached from SQL as a dbo function, which answers 1 for a match.
    check.SetSql(QStringLiteral("SELECT dbo.[QNPatient_Card_Check](:CardNo, :Password)"));
    check.Parameters().ByName("CardNo").SetText(QStringLiteral("C0001"));
    check.Parameters().ByName("Password").SetText(QString::fromLatin1(kPassword));
    check.Open();
    EXPECT_EQ(check.Rows().Value(0, 0).toInt(), 1);

    // Issuing writes audit rows for the charge, the card and the patient, in that order, all for
    // patient 1. The VAA1 row shows the password column changing from empty to a mask, never to
    // the password or its hash.
    const RowSet audit =
        db->Run(QStringLiteral("SELECT TableName, Changes, VAA01 FROM Sys_Audit ORDER BY AuditID"));
    QStringList tables;
    for (int i = 0; i < audit.RowCount(); ++i) {
        tables << audit.Value(i, 0).toString();
        const QString changes = audit.Value(i, 1).toString();
        EXPECT_FALSE(changes.contains(QString::fromLatin1(kPassword)));
        EXPECT_FALSE(changes.contains(QStringLiteral("argon2")));
        EXPECT_EQ(audit.Value(i, 2).toLongLong(), 1);
        if (audit.Value(i, 0).toString() == u"VAA1")
            EXPECT_TRUE(changes.contains(QStringLiteral("\"VAA67\":[\"\",\"******\"]")))
                << changes.toStdString();
    }
    EXPECT_EQ(tables, (QStringList{"VAK1", "VBR1", "VAA1"}));

    // SQLite only. The TRUNCATE checkpoint copies the write-ahead log into the main file and
    // empties the log, and then every file in the database folder is searched for the plain
    // password.
    if (GetParam() == Backend::SQLite) {
        db->Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QDir folder = QFileInfo(database->Settings().database).dir();
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(file.readAll().contains(kPassword)) << name.toStdString();
        }
    }
}

// A merge takes the merged patient's cards to the kept one; its undo brings them back.
TEST_P(CardsTest, TheMergeMovesCardsAndItsUndoBringsThemBack) {
    // Copies patient 1 into a second patient, 101, who then gets a card.
    db->Run(QStringLiteral("INSERT INTO VAA1(VAA01, VAA05, ABW01, VAA15, VAA75) SELECT 101, VAA05, ABW01, "
                           "VAA15, VAA75 FROM VAA1 WHERE VAA01 = 1"));
    Enter({101, QStringLiteral("C0101")});
    const qint64 card = Held(QStringLiteral("C0101"));
    Query merge(db.get(), true);
    merge.SetSql(QStringLiteral("Exec QNPatient_VAA1_Merage :VAA01 , :XML "));
    merge.Parameters().ByName("VAA01").SetInteger(1);
    // The XML marks patient 101 as selected for merging into patient 1, the patient named by
    // VAA01, with 王芳 as the user.
    merge.Parameters().ByName("XML").SetText(QStringLiteral(
        "<Root><VAA1><Ie VAA01=\"101\" selected=\"1\"/></VAA1><OperInfo UserName=\"王芳\"/></Root>"));
    merge.Execute();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA01 FROM VBR1 WHERE VBR01 = ?"), {card}).toLongLong(), 1);
    // The audit rows for a card are keyed by its VBR01 id written as text.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'VBR1' AND RecordKey = ?"),
               {QString::number(card)})
            .toInt(),
        2); // issued, moved

    Query undo(db.get(), true);
    // The undo is called with the kept patient and the same user name. It returns the card to
    // patient 101 and writes a third audit row for it.
    undo.SetSql(QStringLiteral("Exec QNPatient_VAA1_MergeUndo :VAA01, :UserName"));
    undo.Parameters().ByName("VAA01").SetInteger(1);
    undo.Parameters().ByName("UserName").SetText(QStringLiteral("王芳"));
    undo.Execute();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA01 FROM VBR1 WHERE VBR01 = ?"), {card}).toLongLong(), 101);
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'VBR1' AND RecordKey = ?"),
               {QString::number(card)})
            .toInt(),
        3);
}

// Registers the parameterised fixture. GetParam() gives the Backend each run uses, which the
// SQLite-only branch above depends on.
QN_DB_TEST_SUITE(CardsTest);

} // namespace
