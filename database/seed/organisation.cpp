/*
 * Seeds the demo departments and employees, then ten beds for each demo ward. Each function runs
 * in its own transaction and does nothing unless its table is empty. Employees point at
 * departments by id, so SeedDemoOrganisation writes departments before employees. SeedDemoBeds
 * walks kDepartments again and only gives beds to a ward row that is still in BCK1 with the same
 * id, code and name, so it adds nothing before SeedDemoOrganisation has run. Both answer true only
 * when they inserted rows.
 */
#include "database/seed/organisation.h"

#include "database/engine/connection.h"

namespace qndb {

namespace {

// One BCK1 row: id, code, name and kind go to BCK01 to BCK04, and pinyin goes to ABBRP.
struct Department {
    int id;
    const char* code;
    const char* name;
    int kind; // 1 clinical, 2 ward, 3 office
    const char* pinyin;
};

const Department kDepartments[] = {
    {1, "0001", "信息科", 3, "XXK"},     {2, "0002", "住院处", 3, "ZYC"},
    {3, "0003", "收费处", 3, "SFC"},     {4, "1001", "内科", 1, "NK"},
    {5, "1002", "外科", 1, "WK"},        {6, "1003", "妇产科", 1, "FCK"},
    {7, "1004", "儿科", 1, "EK"},        {8, "2001", "内科病区", 2, "NKBQ"},
    {9, "2002", "外科病区", 2, "WKBQ"},  {10, "2003", "妇产科病区", 2, "FCKBQ"},
    {11, "2004", "儿科病区", 2, "EKBQ"},
};

// One BCE1 row; department is the id of a kDepartments entry and is written as BCK01.
struct Employee {
    int id;
    const char* number;
    const char* name;
    int department;
    const char* pinyin;
};

// Each department value matches an id above; for example, employee 4 has department 3, the 0003
// row.
const Employee kEmployees[] = {
    {1, "0001", "系统管理员", 1, "XTGLY"}, {2, "0101", "张敏", 2, "ZM"}, {3, "0102", "李娜", 2, "LN"},
    {4, "0201", "王芳", 3, "WF"},          {5, "0202", "刘洋", 3, "LY"}, {6, "1101", "陈伟", 4, "CW"},
    {7, "1102", "杨静", 5, "YJ"},          {8, "1103", "赵丽", 6, "ZL"}, {9, "1104", "黄磊", 7, "HL"},
};

} // namespace

bool SeedDemoOrganisation(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        // The count runs inside the transaction, so the check and the inserts go together. Any
        // existing department, demo or not, skips the whole seed.
        if (db.Run(QStringLiteral("SELECT COUNT(*) FROM BCK1")).Value(0, 0).toInt() > 0)
            return;
        // ISDEF is 1 only for id 2 (code 0002); every other department gets 0.
        for (const Department& d : kDepartments)
            db.Run(QStringLiteral(
                       "INSERT INTO BCK1(BCK01, BCK02, BCK03, BCK04, ABBRP, ISDEF) VALUES(?, ?, ?, ?, ?, ?)"),
                   {d.id, QString::fromUtf8(d.code), QString::fromUtf8(d.name), d.kind,
                    QString::fromUtf8(d.pinyin), d.id == 2 ? 1 : 0});
        for (const Employee& e : kEmployees)
            db.Run(
                QStringLiteral("INSERT INTO BCE1(BCE01, BCE02, BCE03, BCK01, ABBRP) VALUES(?, ?, ?, ?, ?)"),
                {e.id, QString::fromUtf8(e.number), QString::fromUtf8(e.name), e.department,
                 QString::fromUtf8(e.pinyin)});
        // This is reached only after every insert, so the early return leaves false.
        seeded = true;
    });
    return seeded;
}

bool SeedDemoBeds(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        if (db.Run(QStringLiteral("SELECT COUNT(*) FROM BCQ1")).Value(0, 0).toInt() > 0)
            return;
        // One counter for all wards gives BCQ01 values 1 to 40 when all four demo wards match.
        int id = 0;
        for (const Department& d : kDepartments) {
            if (d.kind != 2)
                continue;
            // Only the demo ward itself, never a hospital's ward that happens to have its id.
            if (db.Run(QStringLiteral("SELECT 1 FROM BCK1 WHERE BCK01 = ? AND BCK02 = ? AND BCK03 = ?"),
                       {d.id, QString::fromUtf8(d.code), QString::fromUtf8(d.name)})
                    .IsEmpty())
                continue;
            // The bed number is padded to two digits: 1 becomes "01", and 10 stays "10".
            for (int bed = 1; bed <= 10; ++bed)
                db.Run(QStringLiteral("INSERT INTO BCQ1(BCQ01, BCK01, BCQ04) VALUES(?, ?, ?)"),
                       {++id, d.id, QStringLiteral("%1").arg(bed, 2, 10, QLatin1Char('0'))});
        }
        // This is false when BCQ1 was empty but no demo ward matched, because then no bed was
        // inserted.
        seeded = id > 0;
    });
    return seeded;
}

} // namespace qndb
