#include "database/seed/demofrontpage.h"

#include "database/engine/connection.h"
#include "database/procedures/counters.h"

#include <QDateTime>

namespace qndb {

namespace {

constexpr int kVisit = 2;

// The catalogue entry of a code: identifier, code and name; empty when the catalogue lacks it.
QVariantList Entry(Connection& db, const char* code) {
    const RowSet rows =
        db.Run(QStringLiteral("SELECT BAK01, BAK02, BAK05 FROM BAK1 WHERE BAK02 = ? ORDER BY BAK01"),
               {QString::fromLatin1(code)});
    return rows.IsEmpty() ? QVariantList() : rows.rows.first();
}

} // namespace

bool SeedDemoFrontPage(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        if (!db.Run(QStringLiteral("SELECT 1 FROM VAM1 WHERE VAE01 = ?"), {kVisit}).IsEmpty())
            return;
        const RowSet stay = db.Run(QStringLiteral("SELECT VAA01 FROM VAE1 WHERE VAE01 = ?"), {kVisit});
        const QVariantList appendicitis = Entry(db, "K35.8");
        const QVariantList operation = Entry(db, "47.01");
        if (stay.IsEmpty() || appendicitis.isEmpty() || operation.isEmpty())
            return;
        const QDateTime now = QDateTime::currentDateTime();
        db.Run(QStringLiteral(
                   "INSERT INTO VAM1(VAE01, VAA01, VAA66, BAK01A, BAK05A, ICD10A, BAK01B, BAK05B, "
                   "ICD10B, BAK01C, BAK05C, ICD10C, ABX01C, ABV01, VAE33, VAE34, VAM21, VAM22, "
                   "VAM23, VAE84, VAE85, VAM71) "
                   "VALUES(?, ?, 'BA000002', ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', '1', 0, 0, 2, 2, 2, 0, ?, ?)"),
               {kVisit, stay.Value(0, 0), appendicitis[0], appendicitis[2], appendicitis[1], appendicitis[0],
                appendicitis[2], appendicitis[1], appendicitis[0], appendicitis[2], appendicitis[1], now,
                now});
        db.Run(QStringLiteral(
                   "INSERT INTO RAB1(LineID, VAA07, SEQNO, RAB03, BAK05, BAK02, BCE03A, RAB09, AAB01, "
                   "ABD01) VALUES(?, ?, 1, ?, ?, ?, '杨静', '全身麻醉', '2', '1')"),
               {DrawIdentifier(db, QStringLiteral("RAB1"), QStringLiteral("LineID")), kVisit, now,
                operation[2], operation[1]});
        seeded = true;
    });
    return seeded;
}

} // namespace qndb
