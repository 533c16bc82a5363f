// Member accounts in the database: the card recorded by the patient's save with its prepaid amount,
// spends recorded and held before the card service is asked, booked once by the deposit, given
// back when the service made nothing; deposits paid for another patient from several accounts; and
// no account below zero, whoever spends it at the same moment.
#include "database/engine/query.h"
#include "database/procedures/counters.h"
#include "database/seed/demomembers.h"
#include "database/seed/demovisits.h"
#include "tests/database/refunddeposit.h"
#include "tests/support/concurrently.h"
#include "tests/support/testdatabase.h"

using namespace qndb;

namespace {

const char* const kEntry =
    "Declare @VBL01 int \r\n"
    "Exec QNPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,:VBL05,:VAA01,:VAA07,\r\n"
    ":BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,:BCE01,:BCE02,\r\n"
    ":BCE03,:FAA01 , :FAF01 , :VBU01 , :MemberXml \r\n"
    "Select @VBL01 as PriKey ";

class MemberTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoHospital(*db);
        // Patient 2 (stay 2) holds VIP0001 with 1200 prepaid, patient 7 VIP0002 with 800.
        ASSERT_TRUE(SeedDemoMembers(*db));
    }
    QVariant Scalar(const QString& sql, const QVariantList& args = {}) {
        return db->Run(sql, args).Value(0, 0);
    }
    qint64 Account(qint64 patient) {
        return Scalar(QStringLiteral("SELECT VBU01 FROM VBU1 WHERE VAA01 = ?"), {patient}).toLongLong();
    }
    qn::Money Balance(qint64 account) {
        return Scalar(QStringLiteral("SELECT VBU14 FROM VBU1 WHERE VBU01 = ?"), {account}).value<qn::Money>();
    }
    static qn::Money M(const char* text) { return qn::Money::Parse(QString::fromLatin1(text)).value(); }

    // Every account's movements add up to its balance, and no balance is below zero.
    void ExpectAccountsAddUp() {
        const RowSet rows = db->Run(QStringLiteral("SELECT u.VBU01, u.VBU14, COALESCE((SELECT SUM(v.VBV04) "
                                                   "FROM VBV1 v WHERE v.VBU01 = u.VBU01), 0) AS VBV04 "
                                                   "FROM VBU1 u"));
        for (int i = 0; i < rows.RowCount(); ++i) {
            EXPECT_EQ(rows.Value(i, 1).value<qn::Money>(), rows.Value(i, 2).value<qn::Money>())
                << "account " << rows.Value(i, 0).toLongLong();
            EXPECT_GE(rows.Value(i, 1).value<qn::Money>(), qn::Money());
        }
    }

    static qint64 Begin(Connection& c, qint64 account, qint64 patient, qint64 visit, const char* amount) {
        Query q(&c, true);
        q.SetSql(QStringLiteral(
            "Exec QNPatient_Member_Begin :VBT01 out, :VBU01, :VAA01, :VAA07, :VBT05, :BCE01, :BCE03"));
        auto& p = q.Parameters();
        p.ByName("VBU01").SetInteger(account);
        p.ByName("VAA01").SetInteger(patient);
        p.ByName("VAA07").SetInteger(visit);
        p.ByName("VBT05").SetText(QString::fromLatin1(amount));
        p.ByName("BCE01").SetInteger(2);
        p.ByName("BCE03").SetText(QStringLiteral("张敏"));
        q.Execute();
        return p.ByName("VBT01").value.toLongLong();
    }
    static void Answer(Connection& c, qint64 spend, int state, const char* amount) {
        Query q(&c, true);
        q.SetSql(QStringLiteral("Exec QNPatient_Member_Result :VBT01, :VBT07, :VBT06, :VBT08, :VBT09"));
        auto& p = q.Parameters();
        p.ByName("VBT01").SetInteger(spend);
        p.ByName("VBT07").SetInteger(state);
        p.ByName("VBT06").SetText(QString::fromLatin1(amount));
        p.ByName("VBT08").SetText(QStringLiteral("660000001"));
        p.ByName("VBT09").SetText(state == 3 ? QStringLiteral("拒绝") : QString());
        q.Execute();
    }
    static qint64 Collect(Connection& c, qint64 patient, qint64 visit, const char* amount,
                          const QString& method, qint64 spend, const QString& memberXml = QString()) {
        Query q(&c, true);
        q.SetSql(QString::fromLatin1(kEntry));
        auto& p = q.Parameters();
        p.ByName("VBL02").SetText(
            QStringLiteral("20261214%1")
                .arg(DrawNumbers(c, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1)));
        for (const char* empty : {"VBL03", "BAQ03", "BBO02", "VBL11"})
            p.ByName(empty).SetText(QString());
        p.ByName("VBL04").SetInteger(4);
        p.ByName("VBL05").SetInteger(0);
        p.ByName("VAA01").SetInteger(patient);
        p.ByName("VAA07").SetInteger(visit);
        p.ByName("BCK01").SetInteger(2);
        p.ByName("VBL12").SetText(QStringLiteral("住院预交"));
        p.ByName("VBL13").SetText(QString::fromLatin1(amount));
        p.ByName("VBL14").SetText(method);
        p.ByName("VBL18").SetDateTime(QDateTime::currentDateTime());
        p.ByName("VBL19").SetDateTime(QDateTime::currentDateTime());
        p.ByName("BCE01").SetInteger(2);
        p.ByName("BCE02").SetText(QStringLiteral("0101"));
        p.ByName("BCE03").SetText(QStringLiteral("张敏"));
        p.ByName("FAA01").SetInteger(0);
        p.ByName("FAF01").SetInteger(spend);
        p.ByName("VBU01").SetInteger(0);
        p.ByName("MemberXml").SetText(memberXml);
        q.Open();
        return q.Rows().Value(0, "PriKey").toLongLong();
    }
    static QString Shares(const QList<std::pair<qint64, const char*>>& shares) {
        QString xml = QStringLiteral("<Root><VCA>");
        for (const auto& [account, money] : shares)
            xml += QStringLiteral("<Ie VBU01=\"%1\" Money=\"%2\" VBL15=\"05\"/>")
                       .arg(account)
                       .arg(QString::fromLatin1(money));
        return xml + QStringLiteral("</VCA></Root>");
    }
    QString Refusal(const std::function<void()>& save) {
        try {
            save();
        } catch (const EDbError& e) {
            return e.Message();
        }
        return QString();
    }
};

// The patient's save records his card once, with the prepaid amount paid onto his account; saving
// again pays nothing more, and another patient cannot take the card.
TEST_P(MemberTest, TheCardIsRecordedOnceWithItsPrepaidAmount) {
    const qint64 account = Account(2);
    ASSERT_GT(account, 0);
    EXPECT_EQ(Balance(account), qn::Money::FromInteger(1200));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBM04 FROM VCB1 WHERE VCB04 = 'VIP0001'")).value<qn::Money>(),
              qn::Money::FromInteger(1200));
    RecordDemoMemberCard(*db, 2, QStringLiteral("VIP0001"), qn::Money::FromInteger(1200));
    EXPECT_EQ(Balance(account), qn::Money::FromInteger(1200));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBV1 WHERE VBU01 = ?"), {account}).toInt(), 1);
    EXPECT_EQ(Refusal([&] { RecordDemoMemberCard(*db, 1, QStringLiteral("VIP0002"), qn::Money()); }),
              QStringLiteral("此VIP卡号已经存在，请检查！"));
    EXPECT_EQ(Refusal([&] { RecordDemoMemberCard(*db, 1, QStringLiteral("VIP0100"), M("1000000.01")); }),
              QStringLiteral("预存金额必须在0到1000000之间."));
    EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'VCB1'")).toInt(), 0);
    EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'VBV1'")).toInt(), 0);
    ExpectAccountsAddUp();
}

// The balance rules of a spend, checked before anything is held: a table of cases.
TEST_P(MemberTest, ASpendIsRefusedBeforeAnythingIsHeld) {
    const qint64 own = Account(2);
    const qint64 other = Account(7);
    db->Run(QStringLiteral("UPDATE VBU1 SET VBU07 = 1 WHERE VBU01 = ?"), {other});
    struct Case {
        qint64 account;
        qint64 patient;
        qint64 visit;
        const char* amount;
        QString refusal; // empty: held
    } cases[] = {
        {own, 2, 2, "1200.0001",
         QStringLiteral("会员账户[%1]余额[1200.00]不足，不能支付[1200.00].").arg(own)},
        {own, 2, 2, "0", QStringLiteral("会员卡支付金额必须大于0.")},
        {other, 7, 2, "10", QStringLiteral("就诊记录[2]不属于病人[7].")},
        {own, 1, 1, "10", QStringLiteral("会员账户[%1]不属于病人[1].").arg(own)},
        {own, 2, 2, "1200", QString()},
        {own, 2, 2, "1", QStringLiteral("本次住院有未入账的会员卡消费[1]，请先处理.")},
    };
    for (const Case& c : cases) {
        const qn::Money before = Balance(own);
        const QString refusal = Refusal([&] { Begin(*db, c.account, c.patient, c.visit, c.amount); });
        EXPECT_EQ(refusal, c.refusal) << c.amount;
        EXPECT_EQ(Balance(own), c.refusal.isEmpty() ? before - M(c.amount) : before) << c.amount;
    }
    EXPECT_EQ(Balance(own), qn::Money());
    ExpectAccountsAddUp();
}

// A spend the service confirmed is booked once by the deposit; one it did not make gives the money
// back; the member card method never books a deposit without a spend.
TEST_P(MemberTest, ASpendIsBookedOnceOrGivenBack) {
    const qint64 account = Account(2);
    const qint64 failed = Begin(*db, account, 2, 2, "300");
    EXPECT_EQ(Balance(account), M("900"));
    Answer(*db, failed, 3, "0");
    EXPECT_EQ(Balance(account), M("1200"));
    EXPECT_EQ(Refusal([&] { Collect(*db, 2, 2, "300", QStringLiteral("会员卡"), failed); }),
              QStringLiteral("会员卡消费[%1]没有扣款成功，不能入账.").arg(failed));
    EXPECT_EQ(Refusal([&] { Collect(*db, 2, 2, "300", QStringLiteral("会员卡"), 0); }),
              QStringLiteral("会员卡支付须先在会员卡上扣款."));

    const qint64 spend = Begin(*db, account, 2, 2, "300.5");
    Answer(*db, spend, 1, "300.5");
    EXPECT_EQ(Refusal([&] { Collect(*db, 2, 2, "300", QStringLiteral("会员卡"), spend); }),
              QStringLiteral("预交金额[300.00]与会员卡扣款金额[300.50]不符."));
    const qint64 deposit = Collect(*db, 2, 2, "300.5", QStringLiteral("会员卡"), spend);
    EXPECT_GT(deposit, 0);
    EXPECT_EQ(Refusal([&] { Collect(*db, 2, 2, "300.5", QStringLiteral("会员卡"), spend); }),
              QStringLiteral("会员卡消费[%1]已经入账，不能重复收取.").arg(spend));
    EXPECT_EQ(Refusal([&] { Answer(*db, spend, 3, "0"); }),
              QStringLiteral("会员卡消费[%1]已经处理完毕，不能再改.").arg(spend));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL01 FROM VBT1 WHERE VBT01 = ?"), {spend}).toLongLong(),
              deposit);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL15 FROM VBL1 WHERE VBL01 = ?"), {deposit}).toString(),
              QStringLiteral("05"));
    // The deposit names no terminal transaction: its refund is never taken for a terminal one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FAF01 FROM VBL1 WHERE VBL01 = ?"), {deposit}).toLongLong(), 0);
    EXPECT_EQ(Balance(account), M("899.5"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBM04 FROM VBM1 WHERE VAE01 = 2")).value<qn::Money>(),
              M("300.5"));
    ExpectAccountsAddUp();
}

// A deposit of patient 1 paid from two other members' accounts: each gives its share; a share
// larger than its balance takes nothing from anyone.
TEST_P(MemberTest, ADepositPaidForAnotherTakesEachShare) {
    const qint64 a = Account(2);
    const qint64 b = Account(7);
    const QString method = QStringLiteral("会员卡代付");
    EXPECT_EQ(Refusal([&] {
                  Collect(*db, 1, 1, "900.01", method, 0, Shares({{a, "100"}, {b, "800.01"}}));
              }),
              QStringLiteral("会员账户[%1]余额[800.00]不足，不能支付[800.01].").arg(b));
    EXPECT_EQ(Refusal([&] {
                  Collect(*db, 1, 1, "900", method, 0, Shares({{a, "100"}, {b, "700"}}));
              }),
              QStringLiteral("代付金额合计[800.00]与预交金额[900.00]不符."));
    EXPECT_EQ(Refusal([&] {
                  Collect(*db, 1, 1, "100", QStringLiteral("现金"), 0, Shares({{a, "100"}}));
              }),
              QStringLiteral("代付只能以会员卡方式入账."));
    EXPECT_EQ(Balance(a), M("1200"));
    EXPECT_EQ(Balance(b), M("800"));
    const qint64 deposit = Collect(*db, 1, 1, "900", method, 0, Shares({{b, "700"}, {a, "200"}}));
    EXPECT_EQ(Balance(a), M("1000"));
    EXPECT_EQ(Balance(b), M("100"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM VBV1 WHERE VBL01 = ? AND VBV03 = 4"), {deposit}).toInt(),
        2);
    ExpectAccountsAddUp();
}

// A deposit the member accounts paid, refunded by member card, goes back to them, each what it
// paid, once; refunded another way (cash) it leaves the accounts as they are; a deposit no member
// account paid cannot be refunded onto one.
TEST_P(MemberTest, ARefundByMemberCardGoesBackToTheAccountsThatPaid) {
    const qint64 a = Account(2);
    const qint64 b = Account(7);
    const qint64 shared =
        Collect(*db, 1, 1, "900", QStringLiteral("会员卡代付"), 0, Shares({{b, "700"}, {a, "200"}}));
    const qint64 spend = Begin(*db, a, 2, 2, "300");
    Answer(*db, spend, 1, "300");
    const qint64 own = Collect(*db, 2, 2, "300", QStringLiteral("会员卡"), spend);
    ASSERT_EQ(Balance(a), M("700"));
    ASSERT_EQ(Balance(b), M("100"));

    const qint64 refund = RefundDeposit(*db, shared);
    EXPECT_GT(refund, 0);
    EXPECT_EQ(Balance(a), M("900"));
    EXPECT_EQ(Balance(b), M("800"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM VBV1 WHERE VBL01 = ? AND VBV03 = 5"), {refund}).toInt(),
        2);
    EXPECT_EQ(Refusal([&] { RefundDeposit(*db, shared); }),
              QStringLiteral("预交款[%1]已经退款.").arg(shared));
    EXPECT_EQ(Balance(a), M("900"));

    RefundDeposit(*db, own, QStringLiteral("现金"));
    EXPECT_EQ(Balance(a), M("900"));

    const qint64 cash = Collect(*db, 1, 1, "50", QStringLiteral("现金"), 0);
    EXPECT_EQ(Refusal([&] { RefundDeposit(*db, cash, QStringLiteral("会员卡")); }),
              QStringLiteral("预交款[%1]不是会员账户支付的，不能退回会员账户.").arg(cash));
    ExpectAccountsAddUp();
}

// Desks paying other patients' deposits from the same account at once: as many as its balance
// allows go through, the others are refused, and the account never goes below zero.
TEST_P(MemberTest, DesksSpendingOneAccountAtOnceNeverTakeItBelowZero) {
    const qint64 account = Account(7); // 800
    constexpr int kDesks = 4;
    const DeskRace race = RaceDesks(kDesks, database->Settings(), [&](Connection& own, int desk) {
        Collect(own, 1 + desk % 2, 1 + desk % 2, "300", QStringLiteral("会员卡代付"), 0,
                Shares({{account, "300"}}));
    });
    EXPECT_TRUE(race.failures.isEmpty()) << race.failures.join(u'\n').toStdString();
    EXPECT_EQ(race.saved, 2);
    ASSERT_EQ(race.refusals.size(), kDesks - 2);
    for (const QString& refusal : race.refusals)
        EXPECT_TRUE(refusal.contains(QStringLiteral("不足"))) << refusal.toStdString();
    EXPECT_EQ(Balance(account), M("200"));
    ExpectAccountsAddUp();
}

// Desks starting a spend of one stay at once, and booking one spend at once: one of each.
TEST_P(MemberTest, DesksSpendingOneStayAtOnceHoldAndBookOnce) {
    const qint64 account = Account(2);
    constexpr int kDesks = 3;
    QList<qint64> made;
    QMutex mutex;
    DeskRace race = RaceDesks(kDesks, database->Settings(), [&](Connection& own, int) {
        const qint64 id = Begin(own, account, 2, 2, "500");
        QMutexLocker lock(&mutex);
        made << id;
    });
    EXPECT_TRUE(race.failures.isEmpty()) << race.failures.join(u'\n').toStdString();
    ASSERT_EQ(race.saved, 1);
    EXPECT_EQ(Balance(account), M("700"));
    Answer(*db, made.first(), 1, "500");
    race = RaceDesks(kDesks, database->Settings(), [&](Connection& own, int) {
        Collect(own, 2, 2, "500", QStringLiteral("会员卡"), made.first());
    });
    EXPECT_TRUE(race.failures.isEmpty()) << race.failures.join(u'\n').toStdString();
    EXPECT_EQ(race.saved, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VAA07 = 2")).toInt(), 1);
    EXPECT_EQ(Balance(account), M("700"));
    ExpectAccountsAddUp();
}

QN_DB_TEST_SUITE(MemberTest);

} // namespace
