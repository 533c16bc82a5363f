/*
 * Inserts the seven demo patients of kPatients into VAA1 in one transaction, and only while VAA1
 * is empty. For each patient, the birth date and sex are read from the identity number and the age
 * is worked out from the birth year. The employer columns are copied from the contract unit that
 * EmployerOf reads from BAQ1, so BAQ1 has to be filled first or those columns stay NULL. The fixed
 * VAA01 values 1 to 7 are what the visit, certificate and member seeders look for.
 */
#include "database/seed/demopatients.h"

#include "database/engine/connection.h"

#include <QDate>
#include <QDateTime>

namespace qndb {

namespace {

// Each field is written as text into its VAA1 column. marital, category, feeClass and payment use
// the codes and names of the seeded dictionaries, such as marital "20" and payment "7".
struct DemoPatient {
    int id;
    // Stored as UTF-8 in VAA05, while pinyin goes into ABBRP.
    const char* name;
    const char* pinyin;
    const char* idNumber; // birth date and sex are read from it
    const char* marital;
    const char* ethnicGroup;
    const char* category;
    const char* feeClass;
    const char* payment;
    const char* address;
    const char* region;
    const char* mobile;
    const char* memberCard;
    // Looked up by EmployerOf in BAQ1.
    int unit; // contract unit as employer, 0 for none
};

const DemoPatient kPatients[] = {
    {1, "王建国", "WJG", "110105197803152038", "20", "汉族", "普通病人", "自费", "7",
     "北京市朝阳区建国路88号", "北京市", "13801012345", nullptr, 1},
    {2, "陈志明", "CZM", "440106198507224014", "20", "汉族", "城镇职工医保", "医保", "1",
     "广东省广州市天河区体育西路10号", "广东省", "13902023456", "VIP0001", 2},
    {3, "李晓燕", "LXY", "310104199201080823", "10", "汉族", "普通病人", "自费", "7",
     "上海市徐汇区漕溪北路5号", "上海市", "13761034567", nullptr, 0},
    {4, "张德华", "ZDH", "33010619601130215X", "20", "满族", "公费医疗", "公费", "6",
     "浙江省杭州市西湖区文三路20号", "浙江省", "13905714567", nullptr, 3},
    {5, "刘雨欣", "LYX", "510107200106043460", "10", "彝族", "城乡居民医保", "医保", "2",
     "四川省成都市武侯区武侯大道5号", "四川省", "18628015678", nullptr, 0},
    {6, "赵秀英", "ZXY", "110108197312251225", "40", "回族", "普通病人", "自费", "7",
     "北京市海淀区中关村大街27号", "北京市", "13501026789", nullptr, 0},
    {7, "黄国强", "HGQ", "440305195509090313", "30", "汉族", "城镇职工医保", "医保", "1",
     "广东省深圳市南山区科技园路1号", "广东省", "13600037890", "VIP0002", 0},
};

struct Employer {
    QVariant id, code, name, phone, address, postcode;
};

// Unit 0, or an id missing from BAQ1, gives six null QVariants, which are inserted as NULLs.
Employer EmployerOf(Connection& db, int unit) {
    if (unit == 0)
        return {};
    const RowSet row = db.Run(
        QStringLiteral("SELECT BAQ01, BAQ02, BAQ03, BAQ08, BAQ10, BAQ11 FROM BAQ1 WHERE BAQ01 = ?"), {unit});
    if (row.IsEmpty())
        return {};
    return {row.Value(0, 0), row.Value(0, 1), row.Value(0, 2),
            row.Value(0, 3), row.Value(0, 4), row.Value(0, 5)};
}

} // namespace

bool SeedDemoPatients(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        if (db.Run(QStringLiteral("SELECT COUNT(*) FROM VAA1")).Value(0, 0).toInt() > 0)
            return;
        const QDate today = QDate::currentDate();
        const QDateTime now = QDateTime::currentDateTime();
        for (const DemoPatient& p : kPatients) {
            const QString idNumber = QString::fromLatin1(p.idNumber);
            // mid(6, 8) takes the eight digits after the six-digit region code, which the format
            // yyyyMMdd turns into the birth date.
            const QDate birth = QDate::fromString(idNumber.mid(6, 8), QStringLiteral("yyyyMMdd"));
            // The 17th character decides sex: odd gives "1" and even gives "2". For example,
            // "310104199201080823" has '2' at index 16, so it gives "2".
            const QString sex =
                idNumber.at(16).digitValue() % 2 == 1 ? QStringLiteral("1") : QStringLiteral("2");
            const Employer employer = EmployerOf(db, p.unit);
            // The visit number is zero-padded to six digits, so patient 3 gets "MZ000003". The
            // address fills both VAA33 and VAA28. AAU01 'Y' is the default age unit, years. The
            // age is the difference of calendar years, so before the birthday it is one year more
            // than the completed age.
            db.Run(
                QStringLiteral(
                    "INSERT INTO VAA1(VAA01, VAA02, VAA03, VAA05, VAA10, AAU01, VAA12, VAA14, VAA15, ABW01, "
                    "ACK01, ACC02, ABQ02, BDP02, ABC02, ABJ01, VAA33, VAA28, VAA31, VAA35, BAQ01, BAQ02, "
                    "VAA47, VAA48, VAA49, VAA50, VAA55, VAA75, ABBRP) "
                    "VALUES(?, ?, ?, ?, ?, 'Y', ?, '01', ?, ?, ?, '中国', ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?, ?, 0, ?, ?)"),
                {p.id,
                 p.memberCard ? QVariant(QString::fromLatin1(p.memberCard)) : QVariant(),
                 QStringLiteral("MZ%1").arg(p.id, 6, 10, QLatin1Char('0')),
                 QString::fromUtf8(p.name),
                 today.year() - birth.year(),
                 QDateTime(birth, QTime(0, 0)),
                 idNumber,
                 sex,
                 QString::fromLatin1(p.marital),
                 QString::fromUtf8(p.ethnicGroup),
                 QString::fromUtf8(p.category),
                 QString::fromUtf8(p.feeClass),
                 QString::fromLatin1(p.payment),
                 QString::fromUtf8(p.address),
                 QString::fromUtf8(p.address),
                 QString::fromUtf8(p.region),
                 QString::fromLatin1(p.mobile),
                 employer.id,
                 employer.code,
                 employer.name,
                 employer.phone,
                 employer.address,
                 employer.postcode,
                 now,
                 QString::fromLatin1(p.pinyin)});
        }
        // Reached only when the table was empty and all seven inserts ran.
        seeded = true;
    });
    return seeded;
}

} // namespace qndb
