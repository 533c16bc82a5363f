/*
 * Fills the diagnosis catalogue BAK1 when it is empty. The western diagnoses go in first, as Kind
 * "D" with their ICD-10 codes. The traditional ones follow as Kind "B" with a NULL code. BAK01
 * numbers them from 1 in array order, inside one transaction, so a lookup by code such as the
 * front page's finds the entry under a fixed id.
 */
#include "database/seed/diagnoses.h"

#include "database/engine/connection.h"

namespace qndb {

namespace {

struct Diagnosis {
    // A null code is inserted as SQL NULL, not as empty text.
    const char* code; // ICD-10; none for the traditional-medicine names
    const char* name;
    // Pinyin initials written to ABBRP. They need not be unique: 哮病 and 胸痹 are both "XB".
    const char* initials;
};

const Diagnosis kWestern[] = {
    {"J18.9", "肺炎", "FY"},
    {"J44.9", "慢性阻塞性肺疾病", "MXZSXFJB"},
    {"J45.9", "支气管哮喘", "ZQGXC"},
    {"J06.9", "急性上呼吸道感染", "JXSHXDGR"},
    {"J20.9", "急性支气管炎", "JXZQGY"},
    {"I10", "原发性高血压", "YFXGXY"},
    {"I25.1", "冠状动脉粥样硬化性心脏病", "GZDMZYYHXXZB"},
    {"I21.9", "急性心肌梗死", "JXXJGS"},
    {"I50.9", "心力衰竭", "XLSJ"},
    {"I48.9", "心房颤动", "XFCD"},
    {"I63.9", "脑梗死", "NGS"},
    {"I61.9", "脑出血", "NCX"},
    {"E11.9", "2型糖尿病", "2XTNB"},
    {"E10.9", "1型糖尿病", "1XTNB"},
    {"E05.9", "甲状腺功能亢进症", "JZXGNKJZ"},
    {"E03.9", "甲状腺功能减退症", "JZXGNJTZ"},
    {"K35.8", "急性阑尾炎", "JXLWY"},
    {"K80.2", "胆囊结石", "DNJS"},
    {"K81.0", "急性胆囊炎", "JXDNY"},
    {"K85.9", "急性胰腺炎", "JXYXY"},
    {"K25.9", "胃溃疡", "WKY"},
    {"K26.9", "十二指肠溃疡", "SEZCKY"},
    {"K29.5", "慢性胃炎", "MXWY"},
    {"K74.6", "肝硬化", "GYH"},
    {"K40.9", "腹股沟疝", "FGGS"},
    {"K56.7", "肠梗阻", "CGZ"},
    {"N18.9", "慢性肾脏病", "MXSZB"},
    {"N20.0", "肾结石", "SJS"},
    {"N39.0", "泌尿道感染", "MNDGR"},
    {"N40", "前列腺增生", "QLXZS"},
    {"A09", "感染性腹泻", "GRXFX"},
    {"A16.2", "肺结核", "FJH"},
    {"S72.0", "股骨颈骨折", "GGJGZ"},
    {"S82.2", "胫骨骨干骨折", "JGGGGZ"},
    {"S06.0", "脑震荡", "NZD"},
    {"C34.9", "肺恶性肿瘤", "FEXZL"},
    {"C16.9", "胃恶性肿瘤", "WEXZL"},
    {"C18.9", "结肠恶性肿瘤", "JCEXZL"},
    {"C22.0", "肝细胞癌", "GXBA"},
    {"C50.9", "乳腺恶性肿瘤", "RXEXZL"},
    {"O80.0", "单胎顺产", "DTSC"},
    {"D25.9", "子宫平滑肌瘤", "ZGPHJL"},
    {"M17.9", "膝关节骨关节病", "XGJGGJB"},
    {"M51.2", "腰椎间盘突出症", "YZJPTCZ"},
    {"R50.9", "发热", "FR"},
    {"H25.9", "老年性白内障", "LNXBNZ"},
};

// Disease names of traditional medicine; their national codes come with the licensed catalogue.
const Diagnosis kTraditional[] = {
    {nullptr, "感冒", "GM"}, {nullptr, "咳嗽", "KS"}, {nullptr, "哮病", "XB"}, {nullptr, "胸痹", "XB"},
    {nullptr, "心悸", "XJ"}, {nullptr, "眩晕", "XY"}, {nullptr, "中风", "ZF"}, {nullptr, "胃脘痛", "WWT"},
    {nullptr, "泄泻", "XX"}, {nullptr, "消渴", "XK"}, {nullptr, "腰痛", "YT"}, {nullptr, "痹证", "BZ"},
};

} // namespace

bool SeedDiagnoses(Connection& db) {
    // The emptiness check runs before the transaction; any existing entry, western or traditional,
    // stops the seeding.
    if (db.Run(QStringLiteral("SELECT COUNT(*) FROM BAK1")).Value(0, 0).toInt() > 0)
        return false;
    db.InTransaction([&] {
        const QString insert =
            QStringLiteral("INSERT INTO BAK1(BAK01, BAK02, BAK05, Kind, ABBRP) VALUES(?, ?, ?, ?, ?)");
        // Shared by the lambda. The 46 western entries get ids 1 to 46, so K35.8, the 17th, is
        // BAK01 17, and the 12 traditional ones get 47 to 58.
        int id = 0;
        // Binds id, code or NULL, name, kind and initials in the column order of the insert.
        const auto add = [&](const char* kind, const Diagnosis& d) {
            db.Run(insert,
                   {++id, d.code ? QVariant(QString::fromLatin1(d.code)) : QVariant(),
                    QString::fromUtf8(d.name), QString::fromLatin1(kind), QString::fromLatin1(d.initials)});
        };
        for (const Diagnosis& d : kWestern)
            add("D", d);
        for (const Diagnosis& d : kTraditional)
            add("B", d);
    });
    return true;
}

} // namespace qndb
