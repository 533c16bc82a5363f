/*
 * Seeds contract-unit classes into BEC1 and demo units into BAQ1, only when BEC1 has no rows, all
 * inside one transaction. The classes go in first. BAQ1 rows that have no class are then placed in
 * class 1 and stamped with a start time and an open end. Finally the demo units are appended with
 * ids after the current maximum.
 */
#include "database/seed/contractunits.h"

#include "database/engine/connection.h"

#include <QDateTime>

namespace qndb {

namespace {

struct Class {
    int id;
    // -1 marks a top-level class; any other value is the id of the parent entry in kClasses.
    int parent;
    const char* code;
    const char* name;
};

// Codes grow from the parent's: a unit of 企业 (DWQY) is DWQY followed by its own number.
const Class kClasses[] = {
    {1, -1, "DW", "合约单位"},
    {2, 1, "DWQY", "企业"},
    {3, 1, "DWJG", "机关事业单位"},
    {4, -1, "BX", "商业保险"},
};

struct Unit {
    // The id of the class in kClasses that the unit belongs to.
    int cls;
    const char* code;
    const char* name;
    const char* phone;
    const char* postcode;
    const char* contact;
    const char* mobile;
    // Stored as the unit's input code in ABBRP.
    const char* pinyin;
};

const Unit kUnits[] = {
    {2, "DWQY01", "恒通电子科技有限公司", "0755-26881234", "518057", "刘海涛", "13800000011", "HTDZKJYXGS"},
    {3, "DWJG01", "市卫生健康委员会", "010-83971234", "100053", "王丽", "13800000012", "SWSJKWYH"},
    {4, "BX01", "平安人寿保险股份有限公司", "021-38631234", "200120", "赵强", "13800000013", "PARSBXGFYXGS"},
};

} // namespace

bool SeedContractUnits(Connection& db) {
    // Any existing class means the seed already ran or classes were entered, so nothing is
    // written.
    if (db.Run(QStringLiteral("SELECT COUNT(*) FROM BEC1")).Value(0, 0).toInt() > 0)
        return false;
    db.InTransaction([&] {
        for (const Class& c : kClasses)
            db.Run(QStringLiteral("INSERT INTO BEC1(BEC01, BEC01A, BEC02, BEC03) VALUES(?, ?, ?, ?)"),
                   {c.id, c.parent, QString::fromLatin1(c.code), QString::fromUtf8(c.name)});
        const QDateTime now = QDateTime::currentDateTime();
        // A far date used as the end time, so the units count as open-ended.
        const QDateTime endOfTime(QDate(9999, 12, 31), QTime(0, 0));
        // Units that were already present without a class move into class 1 and take the current
        // time as their start.
        db.Run(QStringLiteral("UPDATE BAQ1 SET BEC01 = 1, BAQ20 = ? WHERE BEC01 IS NULL"), {now});
        // Only empty end times are set, so units that already have an end time keep it.
        db.Run(QStringLiteral("UPDATE BAQ1 SET BAQ21 = ? WHERE BAQ21 IS NULL"), {endOfTime});
        // The demo units are numbered after the largest existing id; COALESCE makes this 0 on an
        // empty table, so with a maximum of 5 they get 6, 7 and 8.
        qint64 id =
            db.Run(QStringLiteral("SELECT COALESCE(MAX(BAQ01), 0) FROM BAQ1")).Value(0, 0).toLongLong();
        for (const Unit& u : kUnits)
            db.Run(QStringLiteral("INSERT INTO BAQ1(BAQ01, BEC01, BAQ02, BAQ03, BAQ08, BAQ11, BAQ15, BAQ17, "
                                  "ABBRP, BAQ20, BAQ21) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {++id, u.cls, QString::fromLatin1(u.code), QString::fromUtf8(u.name),
                    QString::fromLatin1(u.phone), QString::fromLatin1(u.postcode),
                    QString::fromUtf8(u.contact), QString::fromLatin1(u.mobile),
                    QString::fromLatin1(u.pinyin), now, endOfTime});
    });
    return true;
}

} // namespace qndb
