/*
 * Writes demo patients, their stays, deposits with occasional refunds, and one account row per
 * stay that has deposits. Patients are written Batch at a time, each batch in its own transaction.
 * Before a batch opens, the writer works out with ShareOf how many stays and deposits the batch
 * will hold, so that identifiers and inpatient numbers are drawn from the database counters in one
 * call per table. Rows go to one RowSink per table and are finished together inside the
 * transaction. The running stay and deposit indexes carry across batches, so the even spread over
 * the whole run does not restart with each batch.
 */
#include "host/demodata/demodatawriter.h"

#include "common/money.h"
#include "database/procedures/counters.h"
#include "host/demodata/demopeople.h"
#include "host/demodata/rowsink.h"

#include <QDateTime>
#include <algorithm>

namespace qndemo {

namespace {

// The column order here must match the order of values in the matching Add call below; the same
// holds for the other three lists.
const QStringList kPatientColumns = {
    QStringLiteral("VAA01"), QStringLiteral("VAA02"), QStringLiteral("VAA03"), QStringLiteral("VAA04"),
    QStringLiteral("VAA05"), QStringLiteral("VAA10"), QStringLiteral("AAU01"), QStringLiteral("VAA12"),
    QStringLiteral("VAA14"), QStringLiteral("VAA15"), QStringLiteral("ABW01"), QStringLiteral("ACC02"),
    QStringLiteral("ABQ02"), QStringLiteral("BDP02"), QStringLiteral("ABC02"), QStringLiteral("ABJ01"),
    QStringLiteral("VAA28"), QStringLiteral("VAA31"), QStringLiteral("VAA33"), QStringLiteral("VAA34"),
    QStringLiteral("VAA35"), QStringLiteral("VAA55"), QStringLiteral("VAA65"), QStringLiteral("VAA75"),
    QStringLiteral("ABBRP"), QStringLiteral("ABBRW")};
const QStringList kStayColumns = {
    QStringLiteral("VAE01"),  QStringLiteral("VAA01"),  QStringLiteral("VAA04"),  QStringLiteral("VAE04"),
    QStringLiteral("VAE08"),  QStringLiteral("VAE11"),  QStringLiteral("VAE19"),  QStringLiteral("VAE26"),
    QStringLiteral("VAE44"),  QStringLiteral("VAE46"),  QStringLiteral("AAU01"),  QStringLiteral("BDP02"),
    QStringLiteral("ABC02"),  QStringLiteral("BCK01A"), QStringLiteral("BCK01B"), QStringLiteral("BCK01C"),
    QStringLiteral("BCK01D"), QStringLiteral("VAE82"),  QStringLiteral("VAE88"),  QStringLiteral("BCE03E")};
const QStringList kDepositColumns = {
    QStringLiteral("VBL01"), QStringLiteral("VBL01A"), QStringLiteral("VBL02"), QStringLiteral("VBL03"),
    QStringLiteral("VBL04"), QStringLiteral("VBL05"),  QStringLiteral("VBL12"), QStringLiteral("VBL13"),
    QStringLiteral("VBL14"), QStringLiteral("VBL15"),  QStringLiteral("VBL18"), QStringLiteral("VBL19"),
    QStringLiteral("VAA01"), QStringLiteral("VAA07"),  QStringLiteral("BCK01"), QStringLiteral("BCE01"),
    QStringLiteral("BCE02"), QStringLiteral("BCE03")};
const QStringList kAccountColumns = {QStringLiteral("VAE01"), QStringLiteral("VAA01"),
                                     QStringLiteral("VBM04")};

// How many of `total` things the item `index` of `count` gets when spread evenly.
qint64 ShareOf(qint64 total, qint64 count, qint64 index) {
    // This guard keeps the division below from running with no receivers.
    if (count <= 0)
        return 0;
    // The first total % count items get one extra: 10 over 4 gives 3, 3, 2, 2, which sums back to
    // 10.
    return total / count + (index < total % count ? 1 : 0);
}

// A ward paired with a department; each stay row takes both.
struct Place {
    qint64 ward = 0, department = 0;
};

// Rows of BCK1 whose BCK04 is 2 are wards, and all others are departments. Each ward is paired
// with department i modulo their count, so wards 10 and 12 with departments 1, 2 and 3 give (10,
// 1) and (12, 2). Without departments the department is 0. Only wards make places.
QList<Place> Places(qndb::Connection& db) {
    QList<qint64> wards, departments;
    const qndb::RowSet rows = db.Run(QStringLiteral("SELECT BCK01, BCK04 FROM BCK1 ORDER BY BCK01"));
    for (int i = 0; i < rows.RowCount(); ++i)
        (rows.Value(i, 1).toInt() == 2 ? wards : departments).append(rows.Value(i, 0).toLongLong());
    QList<Place> places;
    for (qsizetype i = 0; i < wards.size(); ++i)
        places.append({wards[i], departments.isEmpty() ? 0 : departments[i % departments.size()]});
    return places;
}

// Reads rows of ABU1 with ABU04 = 3 as code and full name. An empty answer leaves DemoPeople to
// use its own single region.
QList<DemoRegion> Regions(qndb::Connection& db) {
    QList<DemoRegion> regions;
    const qndb::RowSet rows =
        db.Run(QStringLiteral("SELECT ABU01, ABU09 FROM ABU1 WHERE ABU04 = 3 ORDER BY ABU01"));
    for (int i = 0; i < rows.RowCount(); ++i)
        regions.append({rows.Value(i, 0).toString(), rows.Value(i, 1).toString()});
    return regions;
}

// Empty text is stored as NULL rather than as an empty string.
QVariant TextOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

DemoDataWriter::DemoDataWriter(qndb::Connection& db, quint64 seed) : db_(db), seed_(seed) {}

DemoDataCounts DemoDataWriter::Write(const DemoDataCounts& wanted) {
    DemoDataCounts written;
    // A negative wish counts as zero.
    const qint64 patients = std::max<qint64>(0, wanted.Patients);
    // Stays need patients to belong to, deposits stays.
    const qint64 stays = patients > 0 ? std::max<qint64>(0, wanted.Stays) : 0;
    const qint64 deposits = stays > 0 ? std::max<qint64>(0, wanted.Deposits) : 0;
    const QList<Place> places = Places(db_);
    // This check runs before any batch, so nothing is written when stays are wanted but no ward
    // exists.
    if (stays > 0 && places.isEmpty())
        throw qndb::EDbError(QStringLiteral("数据库中没有病区, 无法生成住院记录."));
    // One generator serves both the people and the writer's own draws, so the same seed and counts
    // give the same sequence of draws.
    DemoPeople people(seed_, Regions(db_), codes_);
    std::mt19937_64& random = people.Random();
    const auto uniform = [&random](qint64 low, qint64 high) {
        return std::uniform_int_distribution<qint64>(low, high)(random);
    };
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime open = QDateTime(QDate(9999, 12, 30), QTime(0, 0));
    qint64 stayIndex = 0;
    qint64 depositIndex = 0;

    // first is the zero-based position of the batch's first patient in the whole run.
    for (qint64 first = 0; first < patients; first += Batch) {
        const qint64 size = std::min<qint64>(Batch, patients - first);
        qint64 batchStays = 0;
        qint64 patientsWithStays = 0;
        // This loop counts ahead what the batch loop below will write, using the same ShareOf
        // calls, so each counter is drawn once per batch. The two loops must stay in step.
        for (qint64 i = 0; i < size; ++i) {
            const qint64 n = ShareOf(stays, patients, first + i);
            batchStays += n;
            patientsWithStays += n > 0 ? 1 : 0;
        }
        qint64 batchDeposits = 0;
        // stayIndex still holds the run position of the batch's first stay here, because the loop
        // below has not yet advanced it.
        for (qint64 j = 0; j < batchStays; ++j)
            batchDeposits += ShareOf(deposits, stays, stayIndex + j);

        db_.InTransaction([&] {
            // The identifiers of the batch, drawn at once; refunds take one each of their own.
            qint64 patientId =
                qndb::DrawIdentifiers(db_, QStringLiteral("VAA1"), QStringLiteral("VAA01"), int(size));
            qint64 stayId = batchStays > 0 ? qndb::DrawIdentifiers(db_, QStringLiteral("VAE1"),
                                                                   QStringLiteral("VAE01"), int(batchStays))
                                           : 0;
            // Twice the deposits are drawn because each deposit may be followed by one refund that
            // takes the next identifier.
            qint64 depositId = batchDeposits > 0
                                   ? qndb::DrawIdentifiers(db_, QStringLiteral("VBL1"),
                                                           QStringLiteral("VBL01"), int(batchDeposits * 2))
                                   : 0;
            // Only patients with at least one stay get an inpatient number, so one number is drawn
            // per such patient.
            qint64 number = patientsWithStays > 0
                                ? qndb::DrawNumbers(db_, QStringLiteral("VAA1"), QStringLiteral("VAA04:ZY"),
                                                    int(patientsWithStays))
                                : 0;
            RowSink patientRows(db_, QStringLiteral("VAA1"), kPatientColumns);
            RowSink stayRows(db_, QStringLiteral("VAE1"), kStayColumns);
            RowSink depositRows(db_, QStringLiteral("VBL1"), kDepositColumns);
            RowSink accountRows(db_, QStringLiteral("VBM1"), kAccountColumns);
            qint64 refunds = 0;
            for (qint64 i = 0; i < size; ++i) {
                const qint64 id = patientId++;
                const DemoPerson p = people.Next(id);
                const qint64 stayCount = ShareOf(stays, patients, first + i);
                const QString inpatientNo =
                    stayCount > 0 ? QStringLiteral("ZY%1").arg(number++, 8, 10, QLatin1Char('0')) : QString();
                // Age is in whole years, counted as days divided by 365.
                const int age = p.Birth.daysTo(now.date()) / 365;
                // Registered at some time over the last ten years.
                const QDateTime registered = now.addSecs(-uniform(3600, 10LL * 365 * 86400));
                patientRows.Add({id,
                                 TextOrNull(p.MemberCard),
                                 QStringLiteral("MZ%1").arg(id, 8, 10, QLatin1Char('0')),
                                 TextOrNull(inpatientNo),
                                 p.Name,
                                 age,
                                 QStringLiteral("Y"),
                                 p.Birth.startOfDay(),
                                 QStringLiteral("01"), // 居民身份证
                                 p.IdNumber,
                                 QString::number(p.Sex),
                                 QStringLiteral("中国"),
                                 QStringLiteral("汉族"),
                                 QStringLiteral("普通病人"),
                                 QStringLiteral("自费"),
                                 QStringLiteral("7"),
                                 p.Address,
                                 p.Region,
                                 p.Address,
                                 TextOrNull(p.HomePhone),
                                 p.Mobile,
                                 0,
                                 TextOrNull(p.VisitCard),
                                 registered,
                                 p.Pinyin,
                                 TextOrNull(p.Wubi)});
                // Each stay starts after the previous one ended, or after registration for the
                // first stay, which keeps a patient's stays in order and apart.
                QDateTime admitted = registered;
                for (qint64 s = 0; s < stayCount; ++s, ++stayIndex) {
                    const qint64 vae01 = stayId++;
                    const Place& place = places.at(int(uniform(0, places.size() - 1)));
                    // Admission is one hour to 400 days later, but never later than an hour ago.
                    admitted = std::min(now.addSecs(-3600), admitted.addSecs(uniform(3600, 400LL * 86400)));
                    // The latest stay of one patient in twenty is still in the ward.
                    const bool inWard = s + 1 == stayCount && uniform(0, 19) == 0;
                    // An in-ward stay has no leaving time; other stays last 1 to 30 days, cut off
                    // at now.
                    const QDateTime left =
                        inWard ? QDateTime() : std::min(now, admitted.addDays(uniform(1, 30)));
                    stayRows.Add({vae01,
                                  id,
                                  inpatientNo,
                                  0,
                                  0,
                                  admitted,
                                  int(s + 1),
                                  inWard ? QVariant() : QVariant(left),
                                  inWard ? 3 : 6,
                                  age,
                                  QStringLiteral("Y"),
                                  QStringLiteral("普通病人"),
                                  QStringLiteral("自费"),
                                  place.ward,
                                  place.department,
                                  place.ward,
                                  place.department,
                                  admitted,
                                  open,
                                  QStringLiteral("张敏")});
                    // This is deposits less refunds for this stay, and it goes into the stay's
                    // account row.
                    qint64 balance = 0;
                    const qint64 depositCount = ShareOf(deposits, stays, stayIndex);
                    for (qint64 d = 0; d < depositCount; ++d, ++depositIndex) {
                        const qint64 vbl01 = depositId++;
                        // The draw is 5 to 200 hundreds, so 500 to 20000 whole units, multiplied
                        // into Money's scaled units: a draw of 12 gives 1200.
                        const qint64 amount = uniform(5, 200) * 100 * qn::Money::Scale;
                        // Each deposit is paid within a day of admission.
                        const QDateTime paid = admitted.addSecs(uniform(0, 86400));
                        depositRows.Add(
                            {vbl01, 0, QStringLiteral("YJ%1").arg(vbl01, 10, 10, QLatin1Char('0')), QString(),
                             4, 0, QString(), QVariant::fromValue(qn::Money::FromUnits(amount)),
                             QStringLiteral("现金"), QStringLiteral("01"), paid, paid, id, vae01,
                             place.department, 2, QStringLiteral("0101"), QStringLiteral("张敏")});
                        balance += amount;
                        // One deposit of a finished stay in ten comes back at discharge.
                        if (!inWard && uniform(0, 9) == 0) {
                            // The refund points back in its second column at the deposit it
                            // returns. It carries the negated amount and is dated at discharge.
                            const qint64 refund = depositId++;
                            depositRows.Add(
                                {refund, vbl01, QStringLiteral("TK%1").arg(refund, 10, 10, QLatin1Char('0')),
                                 QString(), 4, 1, QStringLiteral("退预交款"),
                                 QVariant::fromValue(qn::Money::FromUnits(-amount)), QStringLiteral("现金"),
                                 QStringLiteral("01"), left, left, id, vae01, place.department, 2,
                                 QStringLiteral("0101"), QStringLiteral("张敏")});
                            balance -= amount;
                            ++refunds;
                        }
                    }
                    // Stays without deposits get no account row.
                    if (depositCount > 0)
                        accountRows.Add({vae01, id, QVariant::fromValue(qn::Money::FromUnits(balance))});
                    // For an in-ward stay, left is invalid; that stay is always the patient's
                    // last, so admitted is not used again.
                    if (left.isValid())
                        admitted = left;
                }
            }
            // The four tables are flushed while the transaction is still open, so a failure rolls
            // back the whole batch.
            for (RowSink* sink : {&patientRows, &stayRows, &depositRows, &accountRows})
                sink->Finish();
            // Refunds are only known once the batch has been written, so they are counted inside
            // the transaction rather than with the other totals.
            written.Refunds += refunds;
        });
        written.Patients += size;
        written.Stays += batchStays;
        written.Deposits += batchDeposits;
        // Progress is reported after each committed batch, always under the patient stage, as
        // patients done so far out of all.
        if (Progress)
            Progress(QStringLiteral("病人"), first + size, patients);
    }
    return written;
}

} // namespace qndemo
