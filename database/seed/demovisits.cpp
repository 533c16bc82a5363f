#include "database/seed/demovisits.h"

#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"

#include "database/engine/connection.h"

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

const DemoVisit kVisits[] = {
    {1, 1, "1", 8, 4, "陈伟", "社区获得性肺炎", "王丽"},
    {2, 2, "2", 9, 5, "杨静", "急性阑尾炎", "陈红"},
};

} // namespace

bool SeedDemoVisits(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        if (db.Run(QStringLiteral("SELECT COUNT(*) FROM VAE1")).Value(0, 0).toInt() > 0 ||
            db.Run(QStringLiteral("SELECT COUNT(*) FROM VAA1 WHERE VAA01 IN (1, 2)")).Value(0, 0).toInt() < 2)
            return;
        const QDateTime admitted = QDateTime(QDate::currentDate(), QTime(9, 30));
        for (const DemoVisit& v : kVisits) {
            db.Run(QStringLiteral("UPDATE VAA1 SET VAA04 = ? WHERE VAA01 = ?"),
                   {QString::fromLatin1(v.number), v.patient});
            db.Run(
                QStringLiteral(
                    "INSERT INTO VAE1(VAE01, VAA01, VAA04, VAE04, VAE08, VAE11, VAE19, VAE44, AAU01, BCK01A, "
                    "BCK01B, BCE03A, BCE03C, BAK05C, VAE68, ABR01, ABO01, ABK02, VAE82, VAE88, BCE03E) "
                    "VALUES(?, ?, ?, 0, 0, ?, 1, 1, 'Y', ?, ?, ?, ?, ?, ?, '2', '3', '治疗', ?, ?, '张敏')"),
                {v.visit, v.patient, QString::fromLatin1(v.number), admitted, v.ward, v.department,
                 QString::fromUtf8(v.doctor), QString::fromUtf8(v.doctor), QString::fromUtf8(v.diagnosis),
                 QString::fromUtf8(v.contact), admitted, QDateTime(QDate(9999, 12, 30), QTime(0, 0))});
        }
        seeded = true;
    });
    return seeded;
}

void SeedDemoHospital(Connection& db) {
    SeedDemoOrganisation(db);
    SeedDictionaries(db);
    SeedDemoPatients(db);
    SeedDemoVisits(db);
}

} // namespace qndb
