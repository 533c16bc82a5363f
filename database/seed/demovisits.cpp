/*
 * Seeds two inpatient stays and two outpatient visits with admission certificates. Each set is
 * written in its own transaction and only while its table is empty and the demo patients it names
 * exist. SeedDemoHospital runs the seeders in the order their reads need. A seeder that finds its
 * table already filled skips itself, so calling the whole set again adds nothing to those tables.
 */
#include "database/seed/demovisits.h"

#include "database/seed/catalogues.h"
#include "database/seed/contractunits.h"
#include "database/seed/democustomers.h"
#include "database/seed/diagnoses.h"

#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"

#include "database/engine/connection.h"

#include "common/money.h"

#include <QDateTime>

namespace qndb {

namespace {

struct DemoVisit {
    int visit;
    int patient;
    const char* number;
    int ward;
    int department;
    const char* doctor;
    const char* diagnosis;
    const char* contact;
};

// visit becomes VAE01 and patient becomes VAA01. number is written both as the stay's VAA04 and
// onto the patient. ward and department fill the BCK01A to BCK01D columns.
const DemoVisit kVisits[] = {
    {1, 1, "1", 8, 4, "陈伟", "社区获得性肺炎", "王丽"},
    {2, 2, "2", 9, 5, "杨静", "急性阑尾炎", "陈红"},
};

} // namespace

bool SeedDemoVisits(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        // Both patient 1 and patient 2 must exist; a count below 2 means at least one is missing.
        if (db.Run(QStringLiteral("SELECT COUNT(*) FROM VAE1")).Value(0, 0).toInt() > 0 ||
            db.Run(QStringLiteral("SELECT COUNT(*) FROM VAA1 WHERE VAA01 IN (1, 2)")).Value(0, 0).toInt() < 2)
            return;
        // Both stays are admitted today at 09:30. The same time goes into VAE11 and VAE82.
        const QDateTime admitted = QDateTime(QDate::currentDate(), QTime(9, 30));
        for (const DemoVisit& v : kVisits) {
            // Puts the admission number on the patient's own row so that it agrees with the stay's
            // VAA04.
            db.Run(QStringLiteral("UPDATE VAA1 SET VAA04 = ? WHERE VAA01 = ?"),
                   {QString::fromLatin1(v.number), v.patient});
            // The values go in column order: ward, department, ward, department for BCK01A to
            // BCK01D; the doctor for BCE03A and BCE03C; the diagnosis for BAK05C; the contact for
            // VAE68. ABR01 '2', ABO01 '3' and ABK02 '治疗' are the seeded dictionary defaults.
            db.Run(
                QStringLiteral(
                    "INSERT INTO VAE1(VAE01, VAA01, VAA04, VAE04, VAE08, VAE11, VAE19, VAE44, AAU01, BCK01A, "
                    "BCK01B, BCK01C, BCK01D, BCE03A, BCE03C, BAK05C, VAE68, ABR01, ABO01, ABK02, VAE82, "
                    "VAE88, BCE03E) "
                    "VALUES(?, ?, ?, 0, 0, ?, 1, 1, 'Y', ?, ?, ?, ?, ?, ?, ?, ?, '2', '3', '治疗', ?, ?, "
                    "'张敏')"),
                {v.visit, v.patient, QString::fromLatin1(v.number), admitted, v.ward, v.department, v.ward,
                 v.department, QString::fromUtf8(v.doctor), QString::fromUtf8(v.doctor),
                 QString::fromUtf8(v.diagnosis), QString::fromUtf8(v.contact), admitted,
                 QDateTime(QDate(9999, 12, 30), QTime(0, 0))});
        }
        seeded = true;
    });
    return seeded;
}

// Writes each visit into VAC1 and its certificate into VAC1_Certificate under the same VAC01.
bool SeedDemoCertificates(Connection& db) {
    struct Certificate {
        int visit;
        int patient;
        int department;
        const char* doctorCode;
        const char* doctor;
        const char* diagnosis;
        const char* contact;
        const char* phone;
        int deposit;
    };
    static const Certificate kCertificates[] = {
        {1, 3, 4, "1101", "陈伟", "2型糖尿病", "李明", "13800001111", 3000},
        {2, 5, 5, "1102", "杨静", "腹股沟疝", "刘强", "13900002222", 5000},
    };
    bool seeded = false;
    db.InTransaction([&] {
        // Patients 3 and 5 must both exist, by the same count check as the stays.
        if (db.Run(QStringLiteral("SELECT COUNT(*) FROM VAC1")).Value(0, 0).toInt() > 0 ||
            db.Run(QStringLiteral("SELECT COUNT(*) FROM VAA1 WHERE VAA01 IN (3, 5)")).Value(0, 0).toInt() < 2)
            return;
        // The visit is at 08:15 and the certificate is issued 600 seconds later, at 08:25. The
        // deposit goes into VBN09 as whole units of Money, for example 3000 for the first
        // certificate.
        const QDateTime seen = QDateTime(QDate::currentDate(), QTime(8, 15));
        for (const Certificate& c : kCertificates) {
            db.Run(QStringLiteral("INSERT INTO VAC1(VAC01, VAA01, VAC11, BCK01, BCE02, BCE03) "
                                  "VALUES(?, ?, ?, ?, ?, ?)"),
                   {c.visit, c.patient, seen, c.department, QString::fromLatin1(c.doctorCode),
                    QString::fromUtf8(c.doctor)});
            db.Run(QStringLiteral("INSERT INTO VAC1_Certificate(VAC01, IssuedAt, BCE02, BCE03, BCK01, VAO15, "
                                  "ABK02, VBN07, VBN08, VBN09) VALUES(?, ?, ?, ?, ?, ?, '治疗', ?, ?, ?)"),
                   {c.visit, seen.addSecs(600), QString::fromLatin1(c.doctorCode),
                    QString::fromUtf8(c.doctor), c.department, QString::fromUtf8(c.diagnosis),
                    QString::fromUtf8(c.contact), QString::fromLatin1(c.phone),
                    QVariant::fromValue(qn::Money::FromInteger(c.deposit))});
        }
        seeded = true;
    });
    return seeded;
}

// The order matters. SeedDemoPatients reads BAQ1, which the dictionaries and contract units fill.
// The visits and certificates count the demo patients before writing anything. The return values
// are not used, because each step decides for itself whether its tables need rows.
void SeedDemoHospital(Connection& db) {
    SeedDemoOrganisation(db);
    SeedDemoBeds(db);
    SeedDictionaries(db);
    SeedDiagnoses(db);
    SeedCatalogues(db);
    SeedContractUnits(db);
    SeedDemoPatients(db);
    SeedDemoVisits(db);
    SeedDemoCertificates(db);
    SeedDemoCustomers(db);
}

} // namespace qndb
