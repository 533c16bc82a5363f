// Deposits in the database: a collection written with its account figures, refusals that write
// nothing, and terminal transactions booked once, whoever tries at the same moment.
#include "database/engine/query.h"
#include "database/procedures/counters.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "tests/database/refunddeposit.h"
#include "tests/support/concurrently.h"
#include "tests/support/testdatabase.h"

#include <QMutex>
#include <QSet>
#include <QThread>

using namespace qndb;

namespace {

// Like the credit batch, the new record's key returns through a declared variable selected as
// PriKey, not through a bound out parameter.
const char* const kEntry =
    "Declare @VBL01 int \r\n"
    "Exec QNPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,:VBL05,:VAA01,:VAA07,\r\n"
    ":BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,:BCE01,:BCE02,\r\n"
    ":BCE03,:FAA01 , :FAF01 , :VBU01 , :MemberXml \r\n"
    "Select @VBL01 as PriKey ";

// The defaults describe a 500 cash deposit for patient 1 on stay 1, with no terminal transaction
// and kind 0.
struct Deposit {
    // A null bill number makes Collect draw one; an empty or blank but non-null one is sent as it
    // is and refused.
    QString billNo;
    qint64 patient = 1;
    qint64 visit = 1;
    QString amount = QStringLiteral("500");
    QString method = QStringLiteral("现金");
    qint64 terminal = 0;
    int kind = 0;
};

class DepositTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoHospital(*db);
    }

    // Static and given a Connection so concurrent cashiers can collect through their own
    // connections.
    static qint64 Collect(Connection& c, const Deposit& d) {
        Query q(&c, true);
        q.SetSql(QString::fromLatin1(kEntry));
        // The drawn counter is appended to a date prefix, so each call takes the next VBL02 number
        // and no two collections share one.
        const QString billNo =
            d.billNo.isNull() ? QStringLiteral("20261213%1")
                                    .arg(DrawNumbers(c, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1))
                              : d.billNo;
        auto& p = q.Parameters();
        p.ByName("VBL02").SetText(billNo);
        p.ByName("VBL03").SetText(QString());
        p.ByName("VBL04").SetInteger(4);
        p.ByName("VBL05").SetInteger(d.kind);
        p.ByName("VAA01").SetInteger(d.patient);
        p.ByName("VAA07").SetInteger(d.visit);
        p.ByName("BCK01").SetInteger(2);
        p.ByName("BAQ03").SetText(QString());
        p.ByName("BBO02").SetText(QString());
        p.ByName("VBL11").SetText(QString());
        p.ByName("VBL12").SetText(QStringLiteral("住院预交"), 128);
        p.ByName("VBL13").SetText(d.amount);
        p.ByName("VBL14").SetText(d.method, 32);
        // VBL18 is a fixed time that the tests read back; VBL19 is simply the present.
        p.ByName("VBL18").SetDateTime(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
        p.ByName("VBL19").SetDateTime(QDateTime::currentDateTime());
        p.ByName("BCE01").SetInteger(2);
        p.ByName("BCE02").SetText(QStringLiteral("0101"), 20);
        p.ByName("BCE03").SetText(QStringLiteral("张敏"), 20);
        p.ByName("FAA01").SetInteger(0);
        // FAF01, a terminal transaction's id, ties a card deposit to its charge; 0 means no
        // terminal.
        p.ByName("FAF01").SetInteger(d.terminal);
        p.ByName("VBU01").SetInteger(0);
        p.ByName("MemberXml").SetText(QString());
        q.Open();
        return q.Rows().Value(0, "PriKey").toLongLong();
    }
    qint64 Collect(const Deposit& d) { return Collect(*db, d); }

    // A terminal payment recorded and answered: its id.
    qint64 Charged(const QString& amount, qint64 visit = 1) {
        Query begin(db.get(), true);
        begin.SetSql(
            QStringLiteral("Exec QNPatient_POS_Begin :FAF01 out, :FAF02 out, :FAF03, :FAF01A, :VAA01, "
                           ":VAA07, :BBP02, :FAF05, :BCE01, :BCE03"));
        auto& p = begin.Parameters();
        p.ByName("FAF03").SetInteger(1);
        p.ByName("FAF01A").SetInteger(0);
        p.ByName("VAA01").SetInteger(visit);
        p.ByName("VAA07").SetInteger(visit);
        p.ByName("BBP02").SetText(QStringLiteral("银行卡"));
        p.ByName("FAF05").SetText(amount);
        p.ByName("BCE01").SetInteger(2);
        p.ByName("BCE03").SetText(QStringLiteral("张敏"));
        begin.Execute();
        const qint64 id = p.ByName("FAF01").value.toLongLong();
        EXPECT_TRUE(p.ByName("FAF02").value.toString().startsWith(QLatin1String("QN")));
        Answer(id, 1, amount);
        return id;
    }
    // A refund at the terminal of the charge recorded before the terminal is asked: its id.
    qint64 BeginRefund(Connection& c, qint64 charge, const QString& amount, qint64 visit = 1) {
        Query begin(&c, true);
        begin.SetSql(
            QStringLiteral("Exec QNPatient_POS_Begin :FAF01 out, :FAF02 out, :FAF03, :FAF01A, :VAA01, "
                           ":VAA07, :BBP02, :FAF05, :BCE01, :BCE03"));
        auto& p = begin.Parameters();
        p.ByName("FAF03").SetInteger(2);
        p.ByName("FAF01A").SetInteger(charge);
        p.ByName("VAA01").SetInteger(visit);
        p.ByName("VAA07").SetInteger(visit);
        p.ByName("BBP02").SetText(QString());
        p.ByName("FAF05").SetText(amount);
        p.ByName("BCE01").SetInteger(2);
        p.ByName("BCE03").SetText(QStringLiteral("张敏"));
        begin.Execute();
        return p.ByName("FAF01").value.toLongLong();
    }
    qint64 BeginRefund(qint64 charge, const QString& amount, qint64 visit = 1) {
        return BeginRefund(*db, charge, amount, visit);
    }
    // A card deposit: charged, answered and booked; its id, the charge's in *charge.
    qint64 CardDeposit(const QString& amount, qint64* charge = nullptr) {
        const qint64 id = Charged(amount);
        if (charge)
            *charge = id;
        return Collect({QString(), 1, 1, amount, QStringLiteral("银行卡"), id});
    }
    // FAF08 and FAF12 are derived from the id, so every transaction gets its own.
    void Answer(qint64 id, int state, const QString& amount) {
        Query result(db.get(), true);
        result.SetSql(
            QStringLiteral("Exec QNPatient_POS_Result :FAF01, :FAF07, :FAF06, :FAF08, :FAF09, :FAF12"));
        auto& p = result.Parameters();
        p.ByName("FAF01").SetInteger(id);
        p.ByName("FAF07").SetInteger(state);
        p.ByName("FAF06").SetText(amount);
        p.ByName("FAF08").SetText(QStringLiteral("T%1").arg(id));
        p.ByName("FAF09").SetText(QString());
        p.ByName("FAF12").SetText(QString::number(880000000 + id));
        result.Execute();
    }
    QVariant Scalar(const QString& sql, const QVariantList& args = {}) {
        return db->Run(sql, args).Value(0, 0);
    }
    // VBM04 of a stay's account row is the figure the tests treat as its balance.
    qn::Money Balance(qint64 visit) {
        return Scalar(QStringLiteral("SELECT VBM04 FROM VBM1 WHERE VAE01 = ?"), {visit}).value<qn::Money>();
    }
    // Refunds a deposit as the bill does; the refund's id.
    static qint64 Refund(Connection& c, qint64 deposit, const QString& method = QString(),
                         qint64 terminal = 0) {
        return RefundDeposit(c, deposit, method, terminal);
    }
    qint64 Refund(qint64 deposit, const QString& method = QString(), qint64 terminal = 0) {
        return Refund(*db, deposit, method, terminal);
    }
    // The refusal text must match exactly, and the VBL1 row count and stay 1's balance must be the
    // same afterwards.
    void ExpectRefundRefused(qint64 deposit, const QString& text, const QString& method = QString(),
                             qint64 terminal = 0) {
        const int records = Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt();
        const qn::Money balance = Balance(1);
        try {
            Refund(deposit, method, terminal);
            ADD_FAILURE() << "refunded: " << text.toStdString();
        } catch (const EDbError& e) {
            EXPECT_EQ(e.Message(), text);
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), records);
        EXPECT_EQ(Balance(1), balance);
    }
    // Both the deposit records and the account rows must be unchanged, so a refusal may not create
    // the stay's account either.
    void ExpectRefused(const Deposit& d, const QString& text) {
        const int records = Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt();
        const int accounts = Scalar(QStringLiteral("SELECT COUNT(*) FROM VBM1")).toInt();
        try {
            Collect(d);
            ADD_FAILURE() << "collected: " << text.toStdString();
        } catch (const EDbError& e) {
            EXPECT_EQ(e.Message(), text);
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), records);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBM1")).toInt(), accounts);
    }
};

TEST_P(DepositTest, ACollectionIsWrittenWithItsKindAndMovesTheAccount) {
    const qint64 first = Collect({QStringLiteral("2026121301"), 1, 1, QStringLiteral("500.1234")});
    const qint64 second =
        Collect({QStringLiteral("2026121302"), 1, 1, QStringLiteral("0.0001"), QStringLiteral("转账")});
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    const RowSet row = db->Run(QStringLiteral("SELECT VBL02, VBL13, VBL14, VBL15, VBL05, VBL04, BCE03, VBL18 "
                                              "FROM VBL1 WHERE VBL01 = ?"),
                               {second});
    EXPECT_EQ(row.Value(0, "VBL02").toString(), QStringLiteral("2026121302"));
    // Money counts ten-thousandths, so 0.0001 is one unit.
    EXPECT_EQ(row.Value(0, "VBL13").value<qn::Money>(), qn::Money::FromUnits(1));
    // VBL15 holds the payment method's code rather than its name.
    EXPECT_EQ(row.Value(0, "VBL15").toString(), QStringLiteral("02"));
    EXPECT_EQ(row.Value(0, "VBL05").toInt(), 0);
    EXPECT_EQ(row.Value(0, "VBL04").toInt(), 4);
    EXPECT_EQ(row.Value(0, "BCE03").toString(), QStringLiteral("张敏"));
    EXPECT_EQ(row.Value(0, "VBL18").toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    // 500.1234 + 0.0001 = 500.1235; the balance keeps all four decimals.
    EXPECT_EQ(Balance(1), qn::Money::Parse(QStringLiteral("500.1235")).value());
    // Stay 2 has no account row, since nothing was collected on it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBM1 WHERE VAE01 = 2")).toInt(), 0);
}

TEST_P(DepositTest, RefusalsSayWhyAndWriteNothing) {
    Collect({QStringLiteral("2026121301")});
    struct Case {
        Deposit deposit;
        const char* text;
    } cases[] = {
        {{QStringLiteral(" ")}, "单据号不能为空."},
        {{QStringLiteral("2026121301")}, "单据号[2026121301]已经使用."},
        {{QStringLiteral("B1"), 1, 99}, "就诊记录[99]不存在."},
        {{QStringLiteral("B2"), 2, 1}, "就诊记录[1]不属于病人[2]."},
        {{QStringLiteral("B3"), 1, 1, QStringLiteral("0")}, "预交金额必须大于0."},
        {{QStringLiteral("B4"), 1, 1, QStringLiteral("-20")}, "预交金额必须大于0."},
        {{QStringLiteral("B5"), 1, 1, QStringLiteral("10"), QStringLiteral("金条")}, "支付方式[金条]不存在."},
        {{QStringLiteral("B6"), 1, 1, QStringLiteral("10"), QStringLiteral("现金"), 0, 1},
         "预交款收取只能登记收款记录，退款请使用退款功能."},
        {{QStringLiteral("B7"), 1, 1, QStringLiteral("10"), QStringLiteral("银行卡"), 4242},
         "终端交易[4242]不存在."},
    };
    for (const Case& c : cases)
        ExpectRefused(c.deposit, QString::fromUtf8(c.text));
}

TEST_P(DepositTest, ATerminalPaymentIsBookedOnce) {
    const qint64 sent = Charged(QStringLiteral("300"));
    // The only matching combination: the charge's stay and patient, its amount and the card
    // method.
    Deposit card{QStringLiteral("C1"), 1, 1, QStringLiteral("300"), QStringLiteral("银行卡"), sent};
    // Each mismatch is refused before booking and leaves the charge free for the valid booking
    // below.
    ExpectRefused({QStringLiteral("C0"), 1, 1, QStringLiteral("299.99"), QStringLiteral("银行卡"), sent},
                  QStringLiteral("预交金额[299.99]与终端确认金额[300.00]不符."));
    ExpectRefused({QStringLiteral("C0"), 2, 2, QStringLiteral("300"), QStringLiteral("银行卡"), sent},
                  QStringLiteral("终端交易[%1]不属于本次住院.").arg(sent));
    ExpectRefused({QStringLiteral("C0"), 1, 1, QStringLiteral("300"), QStringLiteral("现金"), sent},
                  QStringLiteral("终端交易[%1]只能以银行卡方式入账.").arg(sent));
    const qint64 booked = Collect(card);
    // Booking moves the charge from its answered state to 2 and stores the deposit's id on it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FAF07 FROM FAF1 WHERE FAF01 = ?"), {sent}).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL01 FROM FAF1 WHERE FAF01 = ?"), {sent}).toLongLong(), booked);
    card.billNo = QStringLiteral("C2");
    ExpectRefused(card, QStringLiteral("终端交易[%1]已经入账，不能重复收取.").arg(sent));
    // An answer can no longer change a charge that is booked.
    EXPECT_THROW(Answer(sent, 3, QStringLiteral("0")), EDbError);
    // Only the single booking reached the account.
    EXPECT_EQ(Balance(1), qn::Money::FromInteger(300));

    // A payment the terminal refused, or whose answer never came, books nothing.
    const qint64 refused = Charged(QStringLiteral("50"));
    // Answered with state 3, the charge cannot be booked.
    Answer(refused, 3, QStringLiteral("0"));
    ExpectRefused({QStringLiteral("C3"), 1, 1, QStringLiteral("50"), QStringLiteral("银行卡"), refused},
                  QStringLiteral("终端交易[%1]没有扣款成功，不能入账.").arg(refused));
}

// Cashiers saving at the same moment never share a bill number or an id, the account adds up,
// and a terminal payment that several try to book is booked by one of them.
TEST_P(DepositTest, ConcurrentCashiersGetDistinctRecordsAndOneBooking) {
    constexpr int kCashiers = 4;
    constexpr int kSaves = 20;
    // The shared charge is on stay 2, so the bookings of it stay apart from the stay 1 balance
    // checked below.
    const qint64 shared = Charged(QStringLiteral("80"), 2);
    QList<qint64> ids;
    int bookings = 0;
    QMutex mutex;
    const QStringList failures = RunConcurrently(kCashiers, [&](int) {
        Connection own(database->Settings());
        own.Open();
        for (int i = 0; i < kSaves; ++i) {
            // A null bill number, so every save draws its number concurrently with the other
            // cashiers.
            const qint64 id = Collect(own, {QString(), 1, 1, QStringLiteral("10.25")});
            QMutexLocker lock(&mutex);
            ids.append(id);
        }
        // Each cashier tries once to book the shared charge; all but one must be refused.
        try {
            Collect(own, {QString(), 2, 2, QStringLiteral("80"), QStringLiteral("银行卡"), shared});
            QMutexLocker lock(&mutex);
            ++bookings;
        } catch (const EDbError&) {
            // the others find it booked
        }
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()).size(), kCashiers * kSaves);
    // 4 × 20 collections plus the one booking of the shared charge; refused bookings write no row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT VBL02) FROM VBL1")).toInt(),
              kCashiers * kSaves + 1);
    EXPECT_EQ(bookings, 1);
    // 10.25 is 102500 units, so 80 collections make 8200000 units, that is 820.00.
    EXPECT_EQ(Balance(1), qn::Money::FromUnits(102500 * kCashiers * kSaves));
    EXPECT_EQ(Balance(2), qn::Money::FromInteger(80));
}

TEST_P(DepositTest, ARefundIsARecordOfItsOwnAndTheDepositStaysAsItWas) {
    const qint64 deposit = Collect({QStringLiteral("R1"), 1, 1, QStringLiteral("500")});
    // The refund gets a newer, higher id than the deposit.
    const qint64 refund = Refund(deposit, QStringLiteral("转账"));
    EXPECT_GT(refund, deposit);
    const RowSet r = db->Run(
        QStringLiteral("SELECT VBL01A, VBL05, VBL13, VBL14, VBL15, VAA07, BCE03 FROM VBL1 WHERE VBL01 = ?"),
        {refund});
    EXPECT_EQ(r.Value(0, "VBL01A").toLongLong(), deposit);
    EXPECT_EQ(r.Value(0, "VBL05").toInt(), 1);
    // The refund carries the deposit's amount negated and its own method.
    EXPECT_EQ(r.Value(0, "VBL13").value<qn::Money>(), -qn::Money::FromInteger(500));
    EXPECT_EQ(r.Value(0, "VBL14").toString(), QStringLiteral("转账"));
    EXPECT_EQ(r.Value(0, "VBL15").toString(), QStringLiteral("02"));
    const RowSet kept = db->Run(QStringLiteral("SELECT VBL01A, VBL13 FROM VBL1 WHERE VBL01 = ?"), {deposit});
    // The deposit itself keeps VBL01A 0 and its amount; only the new row points back to it.
    EXPECT_EQ(kept.Value(0, "VBL01A").toLongLong(), 0);
    EXPECT_EQ(kept.Value(0, "VBL13").value<qn::Money>(), qn::Money::FromInteger(500));
    // 500 in and 500 out leave the account at zero.
    EXPECT_EQ(Balance(1), qn::Money());
}

TEST_P(DepositTest, RefundsThatMayNotBeMadeAreRefused) {
    const qint64 refunded = Collect({QStringLiteral("R1"), 1, 1, QStringLiteral("100")});
    const qint64 refund = Refund(refunded);
    const qint64 settled = Collect({QStringLiteral("R2"), 1, 1, QStringLiteral("100")});
    // Setting VAK01 on this deposit makes it count as settled.
    db->Run(QStringLiteral("UPDATE VBL1 SET VAK01 = 9 WHERE VBL01 = ?"), {settled});
    const qint64 spent = Collect({QStringLiteral("R3"), 1, 1, QStringLiteral("300")});
    // The balance is now 0 + 100 + 300 = 400; with 250 in VBM05, 400 - 250 = 150 is left, less
    // than the 300 the third deposit would give back.
    db->Run(QStringLiteral("UPDATE VBM1 SET VBM05 = ? WHERE VAE01 = 1"),
            {QVariant::fromValue(qn::Money::FromInteger(250))});
    ExpectRefundRefused(refunded, QStringLiteral("预交款[%1]已经退款.").arg(refunded));
    ExpectRefundRefused(refund, QStringLiteral("退款记录不能再退款."));
    ExpectRefundRefused(settled, QStringLiteral("当前选择的预交款已经结账，不允许退费。"));
    ExpectRefundRefused(spent, QStringLiteral("预交款余额[150.00]不足，不能退款[300.00]."));
    ExpectRefundRefused(4242, QStringLiteral("预交款记录[4242]不存在."));

    // A cashier whose role restricts him to his own collections cannot refund another's.
    db->Run(QStringLiteral("UPDATE VBM1 SET VBM05 = 0 WHERE VAE01 = 1"));
    const qint64 others = Collect({QStringLiteral("R4"), 1, 1, QStringLiteral("10")});
    // The deposit is reassigned to employee 3, so its collector is no longer employee 2, the
    // employee the user row below is tied to.
    db->Run(QStringLiteral("UPDATE VBL1 SET BCE01 = 3 WHERE VBL01 = ?"), {others});
    db->Run(
        QStringLiteral("INSERT INTO Sys_Users(UserID, UserCode, UserName, BCE01, PasswordHash) VALUES(20, "
                       "'zm', '张敏', 2, 'x')"));
    db->Run(QStringLiteral("INSERT INTO Sys_Roles(RoleID, RoleName) VALUES(5, '收款员')"));
    db->Run(QStringLiteral("INSERT INTO Sys_UserRoles(UserID, RoleID) VALUES(20, 5)"));
    // The role right Act_RefundMySelf limits the user's refunds to deposits the user collected.
    db->Run(QStringLiteral("INSERT INTO Sys_RoleRights(RoleID, Kind, Module, Name) VALUES(5, 1, '', "
                           "'Act_RefundMySelf')"));
    ExpectRefundRefused(others, QStringLiteral("当前操作员没有权限退其他操作员收取的预交款。"));
    // With the right removed, the same refund is allowed.
    db->Run(QStringLiteral("DELETE FROM Sys_RoleRights WHERE RoleID = 5"));
    EXPECT_GT(Refund(others), 0);
}

// Two cashiers refunding the same deposit at the same moment: one refund is written.
TEST_P(DepositTest, ADepositIsRefundedOnceWhoeverTries) {
    const qint64 deposit = Collect({QStringLiteral("R1"), 1, 1, QStringLiteral("700")});
    constexpr int kCashiers = 4;
    int refunds = 0;
    QStringList unexpected;
    QMutex mutex;
    const QStringList failures = RunConcurrently(kCashiers, [&](int) {
        try {
            // Opening the connection sits inside the try, so an EDbError there is recorded as an
            // unexpected message instead of escaping the thread.
            Connection own(database->Settings());
            own.Open();
            Refund(own, deposit);
            QMutexLocker lock(&mutex);
            ++refunds;
        } catch (const EDbError& e) {
            QMutexLocker lock(&mutex);
            // Any refusal other than "already refunded" is collected and fails the test.
            if (e.Message() != QStringLiteral("预交款[%1]已经退款.").arg(deposit))
                unexpected.append(e.Message());
        }
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(refunds, 1);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
    // A single kind-1 record exists, whoever won.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1")).toInt(), 1);
    EXPECT_EQ(Balance(1), qn::Money());
}

// Two refunds of two deposits of one stay at the same moment: the account cannot give back more
// than it holds, whichever commits first; the other is refused with the balance it then sees.
TEST_P(DepositTest, ConcurrentRefundsOfOneStayNeverTakeItBelowZero) {
    // Repeating the race lets either refund commit first in different rounds.
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        const qint64 a = Collect({QString(), 1, 1, QStringLiteral("100")});
        const qint64 b = Collect({QString(), 1, 1, QStringLiteral("100")});
        // 200 in, 50 spent: one of the two refunds fits.
        db->Run(QStringLiteral("UPDATE VBM1 SET VBM05 = VBM04 - ? WHERE VAE01 = 1"),
                {QVariant::fromValue(qn::Money::FromInteger(150))});
        int refunds = 0;
        QStringList refusals;
        QMutex mutex;
        const QStringList failures = RunConcurrently(2, [&](int client) {
            Connection own(database->Settings());
            own.Open();
            try {
                Refund(own, client == 0 ? a : b);
                QMutexLocker lock(&mutex);
                ++refunds;
            } catch (const EDbError& e) {
                QMutexLocker lock(&mutex);
                refusals.append(e.Message());
            }
        });
        ASSERT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        EXPECT_EQ(refunds, 1) << "round " << round;
        ASSERT_EQ(refusals.size(), 1);
        // The first refund of 100 leaves 150 - 100 = 50, which the loser sees and quotes.
        EXPECT_EQ(refusals.first(), QStringLiteral("预交款余额[50.00]不足，不能退款[100.00]."));
        const RowSet account = db->Run(QStringLiteral("SELECT VBM04, VBM05 FROM VBM1 WHERE VAE01 = 1"));
        // The account never drops below what it has already spent.
        EXPECT_GE(account.Value(0, 0).value<qn::Money>(), account.Value(0, 1).value<qn::Money>());
        // Clears VBM05 so the next round starts with nothing spent.
        db->Run(QStringLiteral("UPDATE VBM1 SET VBM05 = 0 WHERE VAE01 = 1"));
    }
}

// A refund at the terminal is checked when it is recorded, before the terminal is asked: the
// deposit's own rules, one refund of a charge at a time, the whole amount.
TEST_P(DepositTest, ATerminalRefundIsCheckedBeforeTheTerminalIsAsked) {
    qint64 charge = 0;
    const qint64 deposit = CardDeposit(QStringLiteral("300"), &charge);
    // Checks the refusal text and that no FAF1 record was written, showing the refund is refused
    // before it is recorded.
    const auto refused = [&](qint64 of, const QString& amount, const QString& text) {
        const int before = Scalar(QStringLiteral("SELECT COUNT(*) FROM FAF1")).toInt();
        try {
            BeginRefund(of, amount);
            ADD_FAILURE() << "recorded: " << text.toStdString();
        } catch (const EDbError& e) {
            EXPECT_EQ(e.Message(), text);
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM FAF1")).toInt(), before);
    };
    // Only the whole 300 of the original charge can be refunded.
    refused(charge, QStringLiteral("200"), QStringLiteral("退款金额[200.00]与原交易金额[300.00]不符."));
    refused(4242, QStringLiteral("300"), QStringLiteral("终端交易[4242]不存在."));
    // With 100 spent, 300 - 100 = 200 remains, short of 300.
    db->Run(QStringLiteral("UPDATE VBM1 SET VBM05 = ? WHERE VAE01 = 1"),
            {QVariant::fromValue(qn::Money::FromInteger(100))});
    refused(charge, QStringLiteral("300"), QStringLiteral("预交款余额[200.00]不足，不能退款[300.00]."));
    db->Run(QStringLiteral("UPDATE VBM1 SET VBM05 = 0 WHERE VAE01 = 1"));

    // Recorded but not answered, the refund is open.
    const qint64 refund = BeginRefund(charge, QStringLiteral("300"));
    // While it is open: no second refund at the terminal, none in cash, none as a card without it.
    refused(charge, QStringLiteral("300"),
            QStringLiteral("终端交易[%1]的退款[%2]尚未完成，请先处理该退款.").arg(charge).arg(refund));
    ExpectRefundRefused(
        deposit,
        QStringLiteral("预交款[%1]的银行卡退款[%2]尚未完成，不能以其他方式退款.").arg(deposit).arg(refund),
        QStringLiteral("现金"));
    // Its answer unknown, it books nothing.
    ExpectRefundRefused(deposit, QStringLiteral("终端退款交易[%1]没有成功，不能登记退款.").arg(refund),
                        QStringLiteral("银行卡"), refund);
    // The answer confirms the whole 300.
    Answer(refund, 1, QStringLiteral("300"));
    EXPECT_GT(Refund(deposit, QStringLiteral("银行卡"), refund), deposit);
    // Booking the answered refund moves it to state 2, as booking a charge does.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FAF07 FROM FAF1 WHERE FAF01 = ?"), {refund}).toInt(), 2);
    EXPECT_EQ(Balance(1), qn::Money());
    // The charge is refunded now, so the next refund of it is refused in other words.
    refused(charge, QStringLiteral("300"), QStringLiteral("终端交易[%1]已经退款.").arg(charge));
}

// A refund books only the terminal refund of the deposit's own charge, for the deposit's amount;
// a card deposit is not refunded as a card without the terminal.
TEST_P(DepositTest, ARefundBooksOnlyItsOwnTerminalRefund) {
    qint64 chargeA = 0;
    qint64 chargeB = 0;
    const qint64 a = CardDeposit(QStringLiteral("120"), &chargeA);
    const qint64 b = CardDeposit(QStringLiteral("80"), &chargeB);
    // The refund is begun from B's charge and answered, so it is a refund of B, not of A.
    const qint64 refundOfB = BeginRefund(chargeB, QStringLiteral("80"));
    Answer(refundOfB, 1, QStringLiteral("80"));
    ExpectRefundRefused(a, QStringLiteral("终端退款交易[%1]不是预交款[%2]的退款.").arg(refundOfB).arg(a),
                        QStringLiteral("银行卡"), refundOfB);
    // A charge id is not a refund, so A cannot be booked against its own charge either.
    ExpectRefundRefused(a, QStringLiteral("终端退款交易[%1]不是预交款[%2]的退款.").arg(chargeA).arg(a),
                        QStringLiteral("银行卡"), chargeA);
    // A card refund without a terminal refund id is refused for a card deposit.
    ExpectRefundRefused(a, QStringLiteral("预交款[%1]以银行卡收取，须在银行卡终端退款.").arg(a),
                        QStringLiteral("银行卡"));
    EXPECT_GT(Refund(b, QStringLiteral("银行卡"), refundOfB), 0);
    // In cash, by the cashier's choice, where no card refund of it is open.
    EXPECT_GT(Refund(a, QStringLiteral("现金")), 0);
    EXPECT_EQ(Balance(1), qn::Money());
}

// A charge being given back on the terminal, or given back, is never booked as a deposit; given
// back, it is settled and its refund closed with it.
TEST_P(DepositTest, AChargeGivenBackIsNeverBooked) {
    const qint64 charge = Charged(QStringLiteral("60"));
    // The charge is being refunded before it was ever booked as a deposit.
    const qint64 giveBack = BeginRefund(charge, QStringLiteral("60"));
    ExpectRefused({QStringLiteral("G1"), 1, 1, QStringLiteral("60"), QStringLiteral("银行卡"), charge},
                  QStringLiteral("终端交易[%1]正在或已经在终端退回，不能入账.").arg(charge));
    Answer(giveBack, 1, QStringLiteral("60"));
    // Answering the charge with state 4 after its give-back succeeded is accepted.
    Answer(charge, 4, QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FAF07 FROM FAF1 WHERE FAF01 = ?"), {charge}).toInt(), 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FAF07 FROM FAF1 WHERE FAF01 = ?"), {giveBack}).toInt(), 2);
    // The charge keeps its 60 although the answer carried 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FAF06 FROM FAF1 WHERE FAF01 = ?"), {charge}).value<qn::Money>(),
              qn::Money::FromInteger(60));
    // Neither the charge nor its give-back produced a deposit record.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), 0);
}

// Instantiates the parameterised deposit suite.
QN_DB_TEST_SUITE(DepositTest);

} // namespace
