/*
 * Writes a coded front page for demo stay kVisit inside one transaction. It reads the stay's
 * patient and three catalogue entries. It inserts the page with appendicitis as all three coded
 * diagnoses and adds one operation row to RAB1. It then copies seventeen columns from the
 * patient's VAA1 row onto the page and adds hypertension to VAO1 as one more diagnosis. Every
 * check runs before the first insert, so a missing page prerequisite leaves all tables as they
 * were and the answer is false.
 */
#include "database/seed/demofrontpage.h"

#include "database/engine/connection.h"
#include "database/procedures/counters.h"

#include <QDateTime>

namespace qndb {

namespace {

// The VAE01 of the stay; the same value is written as VAA07 in RAB1 and VAO1.
constexpr int kVisit = 2;

// The catalogue entry of a code: identifier, code and name; empty when the catalogue lacks it.
QVariantList Entry(Connection& db, const char* code) {
    const RowSet rows =
        db.Run(QStringLiteral("SELECT BAK01, BAK02, BAK05 FROM BAK1 WHERE BAK02 = ? ORDER BY BAK01"),
               {QString::fromLatin1(code)});
    // When several rows share a code, the lowest BAK01 wins. Columns come in select order: [0] id,
    // [1] code, [2] name.
    return rows.IsEmpty() ? QVariantList() : rows.rows.first();
}

} // namespace

bool SeedDemoFrontPage(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        // An existing page makes this a no-op, and seeded stays false.
        if (!db.Run(QStringLiteral("SELECT 1 FROM VAM1 WHERE VAE01 = ?"), {kVisit}).IsEmpty())
            return;
        const RowSet stay = db.Run(QStringLiteral("SELECT VAA01 FROM VAE1 WHERE VAE01 = ?"), {kVisit});
        const QVariantList appendicitis = Entry(db, "K35.8");
        const QVariantList operation = Entry(db, "47.01");
        const QVariantList hypertension = Entry(db, "I10");
        // Entry answers an empty list for a code the catalogue lacks. For example, before
        // SeedDiagnoses has run, BAK1 has no K35.8, and nothing is written.
        if (stay.IsEmpty() || appendicitis.isEmpty() || operation.isEmpty() || hypertension.isEmpty())
            return;
        const QDateTime now = QDateTime::currentDateTime();
        // The A, B and C triples each take the appendicitis entry as id, name, code, which is
        // indices 0, 2, 1 of Entry's order. The current time goes into VAE85 and VAM71.
        db.Run(QStringLiteral(
                   "INSERT INTO VAM1(VAE01, VAA01, VAA66, BAK01A, BAK05A, ICD10A, BAK01B, BAK05B, "
                   "ICD10B, BAK01C, BAK05C, ICD10C, ABX01C, ABV01, VAE33, VAE34, VAM21, VAM22, "
                   "VAM23, VAE84, VAE85, VAM71) "
                   "VALUES(?, ?, 'BA000002', ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', '1', 0, 0, 2, 2, 2, 0, ?, ?)"),
               {kVisit, stay.Value(0, 0), appendicitis[0], appendicitis[2], appendicitis[1], appendicitis[0],
                appendicitis[2], appendicitis[1], appendicitis[0], appendicitis[2], appendicitis[1], now,
                now});
        // The row's LineID comes from the RAB1 counter. The operation's name goes into BAK05 and
        // its code into BAK02.
        db.Run(QStringLiteral(
                   "INSERT INTO RAB1(LineID, VAA07, SEQNO, RAB03, BAK05, BAK02, BCE03A, RAB09, AAB01, "
                   "ABD01) VALUES(?, ?, 1, ?, ?, ?, '杨静', '全身麻醉', '2', '1')"),
               {DrawIdentifier(db, QStringLiteral("RAB1"), QStringLiteral("LineID")), kVisit, now,
                operation[2], operation[1]});
        // The page starts from the patient's own record, as the window's first save makes it.
        for (const char* column :
             {"ABJ01", "ABW01", "VAA12", "VAA10", "AAU01", "ACK01", "AAT02", "ACC02", "ABQ02", "VAA15",
              "ABL01", "VAA47", "VAA48", "VAA49", "VAA50", "VAA51", "VAA52"})
            db.Run(QStringLiteral("UPDATE VAM1 SET %1 = (SELECT a.%1 FROM VAA1 a WHERE a.VAA01 = VAM1.VAA01) "
                                  "WHERE VAE01 = ?")
                       .arg(QLatin1String(column)),
                   {kVisit});
        // An other western diagnosis (kind 3), cured.
        db.Run(QStringLiteral(
                   "INSERT INTO VAO1(LineID, VAA07, SEQNO, VAO10, VAO11, BAK01A, BAK05, BAK02, ABX01) "
                   "VALUES(?, ?, 1, 0, 3, ?, ?, ?, '2')"),
               {DrawIdentifier(db, QStringLiteral("VAO1"), QStringLiteral("LineID")), kVisit, hypertension[0],
                hypertension[2], hypertension[1]});
        // Set only after every insert has run, so true means the whole page was written.
        seeded = true;
    });
    return seeded;
}

} // namespace qndb
