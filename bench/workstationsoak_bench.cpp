// WorkstationSoak: fifty workstations at once on PostgreSQL for ten minutes (QN_SOAK_SECONDS,
// QN_SOAK_WORKSTATIONS), over a hospital of made-up patients: each registers patients, edits
// them, collects deposits, refunds some and looks patients up, as a desk's day mixes them, waiting
// a random 0 to 2 × QN_SOAK_THINK_MS (500 ms) between two (0: flat out, as fast as the machine
// goes; a clerk at the keyboard is slower than either). Besides, every desk works on a few busy
// stays at once: card deposits on the simulated terminal (one in ten of its answers lost), fees
// posted, and refunds of any of the stay's deposits, by card or in cash, concurrently with the other
// desks; a refund the rules refuse (refunded already by another desk, more than the balance) is a
// refusal, not a failure. Then the checks: no inpatient, bill or receipt number twice; every account
// equal to its deposits less its refunds and none below its fees; no deposit refunded twice; every
// booked terminal transaction with its record, none left open; the terminal's ledger equal to the
// money booked on cards; every registration, deposit and refund a workstation was told of is there.
// Desks also pay the busy stays' deposits by member card (the patient's own account, one in ten of
// the member card service's answers lost) and from other members' accounts, racing for the same
// accounts; a balance too small or a spend of the stay not booked yet is a refusal. Checked: every
// member account equal to the sum of its movements and none below zero, no spend left open or
// booked without its deposit, the service's spends equal to the spends booked. And by scanned
// WeChat code on the simulated payment service (one in ten of its answers lost and asked about
// again; a payment of the stay still open is a refusal): no payment left open, every booked one
// with its deposit, the service's money equal to the money booked.
// Reported: operations done, failures, refusals, p50/p95 of each kind under load, and the checks'
// findings (each 0 when sound).

#include "bench/deskoperations.h"
#include "bench/memberoperations.h"
#include "bench/netpayoperations.h"
#include "bench/percentile.h"
#include "database/seed/demomembers.h"
#include "database/seed/demovisits.h"
#include "host/demodata/demodatawriter.h"
#include "host/services/devices/memberdesk.h"
#include "host/services/devices/netpaygateway.h"
#include "host/services/devices/posterminal.h"
#include "package/features/patient/patientlookup.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <benchmark/benchmark.h>
#include <random>

namespace {

enum Kind {
    Registration,
    Edit,
    Deposit,
    RefundOne,
    Lookup,
    CardDeposit,
    StayRefund,
    Fees,
    MemberDeposit,
    ForAnother,
    ScanDeposit,
    KindCount
};
const char* const kKindNames[] = {"registration",   "edit",         "deposit",     "refund",
                                  "lookup",         "card_deposit", "stay_refund", "fees",
                                  "member_deposit", "for_another",  "scan_deposit"};

// The stays every desk works on at once.
struct BusyStays {
    QList<std::pair<qint64, qint64>> stays; // patient, stay
    qnhost::PosDevice terminal;
    QList<qint64> accounts; // the member account of each busy stay's patient
    qnhost::MemberDesk members;
    qnhost::NetPayGateway netpay;
};

// What the rules refuse when desks race for one stay: not a failure.
bool Refused(const QString& text) {
    for (const char* rule :
         {"已经退款", "余额", "尚未完成", "退款记录不能再退款", "未入账的会员卡消费", "尚未入账", "尚未确认"})
        if (text.contains(QString::fromUtf8(rule)))
            return true;
    return false;
}

struct Desk {
    std::vector<double> ms[KindCount];
    QList<bench::Registered> registered;
    QList<qint64> deposits; // not refunded
    QList<qint64> refunds;
    QList<qint64> allDeposits;
    int failures = 0;
    int refusals = 0;
    QString lastFailure;
};

int Setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

int ThinkMs() {
    static const int think = Setting("QN_SOAK_THINK_MS", 500);
    return think;
}

void RunDesk(testdb::TestDatabase& database, int number, qint64 deadlineMs, const QElapsedTimer& clock,
             BusyStays& busy, Desk& desk) {
    std::unique_ptr<qndb::Connection> db = database.Connect();
    std::mt19937_64 random(number + 1);
    const auto pick = [&random](int high) { return std::uniform_int_distribution<int>(0, high)(random); };
    const qint64 lastPatient =
        db->Run(QStringLiteral("SELECT MAX(VAA01) FROM VAA1")).Value(0, 0).toLongLong();
    int serial = 0;
    while (clock.elapsed() < deadlineMs) {
        if (ThinkMs() > 0)
            QThread::msleep(pick(2 * ThinkMs()));
        // A desk's mix: registrations and edits, deposits, a few refunds, many look-ups.
        const int roll = pick(99);
        Kind kind = roll < 8    ? Registration
                    : roll < 16 ? Edit
                    : roll < 30 ? Deposit
                    : roll < 35 ? RefundOne
                    : roll < 45 ? CardDeposit
                    : roll < 53 ? StayRefund
                    : roll < 56 ? Fees
                    : roll < 61 ? MemberDeposit
                    : roll < 64 ? ForAnother
                    : roll < 68 ? ScanDeposit
                                : Lookup;
        if ((kind == Deposit || kind == Edit) && desk.registered.isEmpty())
            kind = Registration;
        if (kind == RefundOne && desk.deposits.isEmpty())
            kind = Deposit;
        if (kind == Deposit && desk.registered.isEmpty())
            kind = Registration;
        QElapsedTimer timer;
        timer.start();
        try {
            switch (kind) {
            case Registration:
                desk.registered.append(
                    bench::SaveNewPatient(*db, QStringLiteral("工作站%1病人%2").arg(number).arg(++serial)));
                break;
            case Edit: {
                const bench::Registered& r = desk.registered.at(pick(int(desk.registered.size()) - 1));
                bench::EditPatient(*db, r.patient, QStringLiteral("工作站%1改名%2").arg(number).arg(++serial),
                                   QStringLiteral("139%1").arg(pick(99999999), 8, 10, QLatin1Char('0')));
                break;
            }
            case Deposit: {
                const bench::Registered& r = desk.registered.at(pick(int(desk.registered.size()) - 1));
                const qint64 id =
                    bench::Collect(*db, r.patient, r.stay, qn::Money::FromInteger(100 + pick(900)));
                desk.deposits.append(id);
                desk.allDeposits.append(id);
                break;
            }
            case RefundOne: {
                const qint64 deposit = desk.deposits.takeAt(pick(int(desk.deposits.size()) - 1));
                desk.refunds.append(bench::Refund(*db, deposit));
                break;
            }
            case CardDeposit: {
                const auto& [patient, stay] = busy.stays.at(pick(int(busy.stays.size()) - 1));
                if (pick(9) == 0)
                    busy.terminal.Queue(qnhost::PosOutcome::ApproveReplyLost);
                desk.allDeposits.append(bench::CollectByCard(*db, busy.terminal, patient, stay,
                                                             qn::Money::FromInteger(100 + pick(400))));
                break;
            }
            case StayRefund: {
                // Any deposit of a busy stay not refunded yet, whoever took it: other desks may be
                // refunding it, or the stay's last money, at the same moment.
                const qint64 stay = busy.stays.at(pick(int(busy.stays.size()) - 1)).second;
                const qndb::RowSet open = db->Run(
                    QStringLiteral(
                        "SELECT b.VBL01, b.FAF01 FROM VBL1 b WHERE b.VAA07 = ? AND b.VBL05 = 0 AND NOT "
                        "EXISTS (SELECT 1 FROM VBL1 r WHERE r.VBL01A = b.VBL01 AND r.VBL05 = 1) "
                        "ORDER BY b.VBL01 DESC LIMIT 8"),
                    {stay});
                if (open.IsEmpty())
                    break;
                const int row = pick(open.RowCount() - 1);
                const qint64 deposit = open.Value(row, 0).toLongLong();
                try {
                    desk.refunds.append(open.Value(row, 1).toLongLong() > 0
                                            ? bench::RefundByCard(*db, busy.terminal, deposit)
                                            : bench::Refund(*db, deposit));
                } catch (const std::exception& e) {
                    if (!Refused(QString::fromUtf8(e.what())))
                        throw;
                    ++desk.refusals;
                }
                break;
            }
            case MemberDeposit:
            case ForAnother: {
                const int i = pick(int(busy.stays.size()) - 1);
                const auto& [patient, stay] = busy.stays.at(i);
                try {
                    if (kind == MemberDeposit) {
                        if (pick(9) == 0)
                            busy.members.Queue(qnhost::MemberOutcome::ConfirmReplyLost);
                        desk.allDeposits.append(
                            bench::CollectByMemberCard(*db, busy.members, patient, stay, busy.accounts.at(i),
                                                       qn::Money::FromInteger(50 + pick(450))));
                    } else {
                        // One or two other members' accounts, any of them, racing with the other desks.
                        QList<std::pair<qint64, qn::Money>> shares;
                        const int first = pick(int(busy.accounts.size()) - 1);
                        shares.append({busy.accounts.at(first), qn::Money::FromInteger(20 + pick(300))});
                        const int second = pick(int(busy.accounts.size()) - 1);
                        if (second != first && pick(1) == 0)
                            shares.append({busy.accounts.at(second), qn::Money::FromInteger(20 + pick(300))});
                        desk.allDeposits.append(bench::CollectForAnother(*db, patient, stay, shares));
                    }
                } catch (const std::exception& e) {
                    if (!Refused(QString::fromUtf8(e.what())))
                        throw;
                    ++desk.refusals;
                }
                break;
            }
            case ScanDeposit: {
                const auto& [patient, stay] = busy.stays.at(pick(int(busy.stays.size()) - 1));
                try {
                    if (pick(9) == 0)
                        busy.netpay.Queue(qnhost::NetPayOutcome::ApproveReplyLost);
                    desk.allDeposits.append(bench::CollectByScan(*db, busy.netpay, patient, stay,
                                                                 qn::Money::FromInteger(50 + pick(450))));
                } catch (const std::exception& e) {
                    if (!Refused(QString::fromUtf8(e.what())))
                        throw;
                    ++desk.refusals;
                }
                break;
            }
            case Fees:
                bench::PostFees(*db, busy.stays.at(pick(int(busy.stays.size()) - 1)).second,
                                qn::Money::FromInteger(50 + pick(200)));
                break;
            case Lookup: {
                const qndb::RowSet row =
                    db->Run(QStringLiteral("SELECT VAA15, VAA05 FROM VAA1 WHERE VAA01 = ?"),
                            {qint64(1 + pick(int(lastPatient) - 1))});
                const QString key = row.IsEmpty() ? QStringLiteral("-") : row.Value(0, 0).toString();
                benchmark::DoNotOptimize(
                    db->Run(QStringLiteral(
                                "SELECT a.*, b.* FROM VAA1 a LEFT JOIN V_PatientStay b ON b.VAA01S = a.VAA01 "
                                "WHERE 1 = 1 %1 ORDER BY a.VAA01")
                                .arg(TPatientLookup::Condition(TPatientLookupWay::IdNumber, key))));
                break;
            }
            default:
                break;
            }
            desk.ms[kind].push_back(double(timer.nsecsElapsed()) / 1e6);
        } catch (const std::exception& e) {
            ++desk.failures;
            desk.lastFailure = QString::fromUtf8(e.what());
        }
    }
}

qint64 Count(qndb::Connection& db, const QString& sql) {
    return db.Run(sql).Value(0, 0).toLongLong();
}

void WorkstationSoak(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return;
    }
    const int seconds = Setting("QN_SOAK_SECONDS", 600);
    const int workstations = Setting("QN_SOAK_WORKSTATIONS", 50);
    for (auto _ : state) {
        testdb::TestDatabase database(qndb::Backend::PostgreSQL);
        {
            std::unique_ptr<qndb::Connection> db = database.ConnectMigrated();
            qndb::SeedDemoHospital(*db);
            qndemo::DemoDataWriter writer(*db, 50);
            writer.Write({Setting("QN_SOAK_PATIENTS", 20000), 10000, 10000});
            db->Run(QStringLiteral("ANALYZE"));
        }
        BusyStays busy;
        {
            std::unique_ptr<qndb::Connection> db = database.Connect();
            const qndb::RowSet stays =
                db->Run(QStringLiteral("SELECT VAA01, VAE01 FROM VAE1 ORDER BY VAE01 LIMIT 5"));
            for (int i = 0; i < stays.RowCount(); ++i)
                busy.stays.append({stays.Value(i, 0).toLongLong(), stays.Value(i, 1).toLongLong()});
            // Each busy patient holds a member card with money prepaid on its account.
            for (int i = 0; i < busy.stays.size(); ++i) {
                const qint64 patient = busy.stays.at(i).first;
                qndb::RecordDemoMemberCard(*db, patient, QStringLiteral("SOAK%1").arg(patient),
                                           qn::Money::FromInteger(20000));
                busy.accounts.append(
                    db->Run(QStringLiteral("SELECT VBU01 FROM VBU1 WHERE VAA01 = ?"), {patient})
                        .Value(0, 0)
                        .toLongLong());
            }
        }
        std::vector<Desk> desks(workstations);
        QElapsedTimer clock;
        clock.start();
        QList<QThread*> threads;
        for (int w = 0; w < workstations; ++w) {
            threads.append(QThread::create([&, w] {
                try {
                    RunDesk(database, w, seconds * 1000LL, clock, busy, desks[w]);
                } catch (const std::exception& e) {
                    desks[w].failures += 1000000; // a desk that could not work at all
                    desks[w].lastFailure = QString::fromUtf8(e.what());
                }
            }));
            threads.last()->start();
        }
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        // What every desk was told, against what the database holds.
        std::vector<double> all[KindCount];
        qint64 failures = 0, refusals = 0, registrations = 0, deposits = 0, refunds = 0;
        QString lastFailure;
        for (const Desk& d : desks) {
            for (int k = 0; k < KindCount; ++k)
                all[k].insert(all[k].end(), d.ms[k].begin(), d.ms[k].end());
            failures += d.failures;
            refusals += d.refusals;
            if (!d.lastFailure.isEmpty())
                lastFailure = d.lastFailure;
            registrations += d.registered.size();
            deposits += d.allDeposits.size();
            refunds += d.refunds.size();
        }
        std::unique_ptr<qndb::Connection> db = database.Connect();
        qint64 lost = 0;
        for (const Desk& d : desks) {
            for (const bench::Registered& r : d.registered)
                lost +=
                    Count(*db, QStringLiteral("SELECT 1 - COUNT(*) FROM VAE1 WHERE VAE01 = %1 AND VAA01 = %2")
                                   .arg(r.stay)
                                   .arg(r.patient));
            for (qint64 id : d.allDeposits + d.refunds)
                lost += Count(*db, QStringLiteral("SELECT 1 - COUNT(*) FROM VBL1 WHERE VBL01 = %1").arg(id));
        }
        state.counters["seconds"] = seconds;
        state.counters["workstations"] = workstations;
        size_t operations = 0;
        for (int k = 0; k < KindCount; ++k)
            operations += all[k].size();
        state.counters["operations"] = double(operations);
        state.counters["refusals"] = double(refusals);
        state.counters["operations_per_s"] =
            state.counters["operations"].value / (double(clock.elapsed()) / 1000.0);
        state.counters["think_ms"] = ThinkMs();
        state.counters["failures"] = double(failures);
        state.counters["registrations"] = double(registrations);
        state.counters["deposits"] = double(deposits);
        state.counters["refunds"] = double(refunds);
        for (int k = 0; k < KindCount; ++k) {
            state.counters[std::string(kKindNames[k]) + "_p50_ms"] = Percentile(all[k], 0.5);
            state.counters[std::string(kKindNames[k]) + "_p95_ms"] = Percentile(all[k], 0.95);
        }
        state.counters["dup_inpatient_no"] = double(Count(
            *db,
            QStringLiteral("SELECT COUNT(*) FROM (SELECT VAA04 FROM VAA1 WHERE VAA04 IS NOT NULL GROUP BY "
                           "VAA04 HAVING COUNT(*) > 1) t")));
        state.counters["dup_bill_no"] =
            double(Count(*db, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT VBL02) FROM VBL1")));
        state.counters["dup_receipt_no"] = double(Count(
            *db, QStringLiteral(
                     "SELECT COUNT(*) FROM (SELECT VBL03 FROM VBL1 WHERE COALESCE(VBL03, '') <> '' GROUP BY "
                     "VBL03 HAVING COUNT(*) > 1) t")));
        state.counters["accounts_off"] = double(Count(
            *db, QStringLiteral(
                     "SELECT COUNT(*) FROM VBM1 m WHERE VBM04 <> (SELECT COALESCE(SUM(VBL13), 0) FROM VBL1 l "
                     "WHERE l.VAA07 = m.VAE01)")));
        state.counters["lost_records"] = double(lost);
        // The money path's own checks.
        state.counters["accounts_below_fees"] =
            double(Count(*db, QStringLiteral("SELECT COUNT(*) FROM VBM1 WHERE VBM04 < VBM05")));
        state.counters["refunded_twice"] = double(Count(
            *db,
            QStringLiteral("SELECT COUNT(*) FROM (SELECT VBL01A FROM VBL1 WHERE VBL05 = 1 GROUP BY VBL01A "
                           "HAVING COUNT(*) > 1) t")));
        state.counters["booked_without_record"] = double(Count(
            *db, QStringLiteral("SELECT COUNT(*) FROM FAF1 f WHERE f.FAF07 = 2 AND NOT EXISTS (SELECT 1 FROM "
                                "VBL1 b WHERE b.FAF01 = f.FAF01)")));
        state.counters["terminal_open"] =
            double(Count(*db, QStringLiteral("SELECT COUNT(*) FROM FAF1 WHERE FAF07 IN (0, 1)")));
        const qn::Money booked =
            db->Run(QStringLiteral("SELECT COALESCE(SUM(VBL13), 0) AS VBL13 FROM VBL1 WHERE FAF01 > 0"))
                .Value(0, 0)
                .value<qn::Money>();
        state.counters["terminal_ledger_off"] = double((busy.terminal.Held() - booked).Units()) / 10000.0;
        // The scanned payments' own checks: none left open, the service's money all booked once.
        state.counters["netpay_open"] = double(
            Count(*db, QStringLiteral("SELECT COUNT(*) FROM FHP1 WHERE FHP03 = 1 AND FHP07 IN (0, 1, 5)")));
        state.counters["netpay_booked_without_deposit"] = double(Count(
            *db, QStringLiteral("SELECT COUNT(*) FROM FHP1 f WHERE f.FHP07 = 2 AND NOT EXISTS (SELECT 1 FROM "
                                "VBL1 b WHERE b.VBL01 = f.VBL01 AND b.VBL11 = f.FHP08)")));
        qn::Money scanned;
        const qndb::RowSet confirmed =
            db->Run(QStringLiteral("SELECT FHP06 FROM FHP1 WHERE FHP03 = 1 AND FHP07 = 2"));
        for (int i = 0; i < confirmed.RowCount(); ++i)
            scanned += confirmed.Value(i, 0).value<qn::Money>();
        state.counters["netpay_booked"] = double(confirmed.RowCount());
        state.counters["netpay_ledger_off"] = double((busy.netpay.Held() - scanned).Units()) / 10000.0;
        // The member accounts' own checks.
        state.counters["member_accounts_off"] = double(Count(
            *db,
            QStringLiteral("SELECT COUNT(*) FROM VBU1 u WHERE u.VBU14 <> (SELECT COALESCE(SUM(v.VBV04), 0) "
                           "FROM VBV1 v WHERE v.VBU01 = u.VBU01)")));
        state.counters["member_below_zero"] =
            double(Count(*db, QStringLiteral("SELECT COUNT(*) FROM VBU1 WHERE VBU14 < 0")));
        state.counters["member_spends_open"] =
            double(Count(*db, QStringLiteral("SELECT COUNT(*) FROM VBT1 WHERE VBT07 IN (0, 1)")));
        state.counters["member_booked_without_deposit"] = double(Count(
            *db,
            QStringLiteral("SELECT COUNT(*) FROM VBT1 t WHERE t.VBT07 = 2 AND NOT EXISTS (SELECT 1 FROM VBL1 "
                           "b WHERE b.VBL01 = t.VBL01 AND b.VBL15 = '05')")));
        const qn::Money spent =
            db->Run(QStringLiteral("SELECT COALESCE(SUM(VBT05), 0) AS VBT05 FROM VBT1 WHERE VBT07 = 2"))
                .Value(0, 0)
                .value<qn::Money>();
        state.counters["member_ledger_off"] = double((busy.members.Spent() - spent).Units()) / 10000.0;
        if (!lastFailure.isEmpty())
            state.SetLabel(lastFailure.left(120).toStdString());
    }
}
BENCHMARK(WorkstationSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
