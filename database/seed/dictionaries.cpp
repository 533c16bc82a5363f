/*
 * Fills the reference dictionaries, the regions, the patient categories, the contract units and
 * the demo insurance institutions, all in one transaction. Each table is written only while it is
 * empty, so a second run leaves filled tables alone. The answer counts the tables filled. Simple
 * code lists go through SeedCodes and number-keyed lists through SeedNumbered. Tables with more
 * columns have their own loops.
 */
#include "database/seed/dictionaries.h"

#include "common/money.h"
#include "database/engine/connection.h"

namespace qndb {

namespace {

// One dictionary entry: code, display name, pinyin initials and ISDEF. Every code list below marks
// exactly one entry as the default.
struct Code {
    const char* code;
    const char* name;
    // Initials may repeat within a list, as "N" does for both 男 and 女.
    const char* pinyin;
    int isDefault = 0;
};

// GB/T 2261.1.
const Code kSexes[] = {
    {"0", "未知的性别", "WZDXB"},
    {"1", "男", "N"},
    {"2", "女", "N"},
    {"9", "未说明的性别", "WSMDXB", 1},
};

// 'Y' is the unit the demo patients and stays write as AAU01.
const Code kAgeUnits[] = {
    {"Y", "岁", "S", 1}, {"M", "月", "Y"},    {"W", "周", "Z"},
    {"D", "天", "T"},    {"H", "小时", "XS"}, {"N", "分钟", "FZ"},
};

// ISO 3166 numeric codes with the names used on Chinese forms.
const Code kCountries[] = {
    {"156", "中国", "ZG", 1},       {"344", "中国香港", "ZGXG"}, {"446", "中国澳门", "ZGAM"},
    {"158", "中国台湾", "ZGTW"},    {"410", "韩国", "HG"},       {"408", "朝鲜", "CX"},
    {"392", "日本", "RB"},          {"496", "蒙古", "MG"},       {"704", "越南", "YN"},
    {"418", "老挝", "LW"},          {"104", "缅甸", "MD"},       {"764", "泰国", "TG"},
    {"116", "柬埔寨", "JPZ"},       {"458", "马来西亚", "MLXY"}, {"702", "新加坡", "XJP"},
    {"360", "印度尼西亚", "YDNXY"}, {"608", "菲律宾", "FLB"},    {"356", "印度", "YD"},
    {"586", "巴基斯坦", "BJST"},    {"524", "尼泊尔", "NBE"},    {"398", "哈萨克斯坦", "HSKST"},
    {"643", "俄罗斯", "ELS"},       {"826", "英国", "YG"},       {"250", "法国", "FG"},
    {"276", "德国", "DG"},          {"380", "意大利", "YDL"},    {"724", "西班牙", "XBY"},
    {"528", "荷兰", "HL"},          {"756", "瑞士", "RS"},       {"752", "瑞典", "RD"},
    {"840", "美国", "MG"},          {"124", "加拿大", "JND"},    {"484", "墨西哥", "MXG"},
    {"076", "巴西", "BX"},          {"032", "阿根廷", "AGT"},    {"036", "澳大利亚", "ADLY"},
    {"554", "新西兰", "XXL"},       {"818", "埃及", "AJ"},       {"710", "南非", "NF"},
    {"566", "尼日利亚", "NRLY"},
};

// The ABO codes of the health record data sets.
const Code kBloodTypes[] = {
    {"1", "A型", "AX"}, {"2", "B型", "BX"}, {"3", "O型", "OX"}, {"4", "AB型", "ABX"}, {"5", "不详", "BX", 1},
};

// GB/T 2261.2.
const Code kMaritalStatus[] = {
    {"10", "未婚", "WH"},
    {"20", "已婚", "YH"},
    {"30", "丧偶", "SO"},
    {"40", "离婚", "LH"},
    {"90", "未说明的婚姻状况", "WSMDHYZK", 1},
};

// GB/T 4658.
const Code kEducation[] = {
    {"10", "研究生教育", "YJSJY"},
    {"20", "大学本科", "DXBK"},
    {"30", "大学专科", "DXZK"},
    {"40", "中等职业教育", "ZDZYJY"},
    {"60", "普通高级中学", "PTGJZX"},
    {"70", "初级中学", "CJZX"},
    {"80", "小学", "XX"},
    {"90", "其他", "QT", 1},
};

// GB 3304.
const Code kEthnicGroups[] = {
    {"01", "汉族", "HZ", 1},       {"02", "蒙古族", "MGZ"},       {"03", "回族", "HZ"},
    {"04", "藏族", "ZZ"},          {"05", "维吾尔族", "WWEZ"},    {"06", "苗族", "MZ"},
    {"07", "彝族", "YZ"},          {"08", "壮族", "ZZ"},          {"09", "布依族", "BYZ"},
    {"10", "朝鲜族", "CXZ"},       {"11", "满族", "MZ"},          {"12", "侗族", "DZ"},
    {"13", "瑶族", "YZ"},          {"14", "白族", "BZ"},          {"15", "土家族", "TJZ"},
    {"16", "哈尼族", "HNZ"},       {"17", "哈萨克族", "HSKZ"},    {"18", "傣族", "DZ"},
    {"19", "黎族", "LZ"},          {"20", "傈僳族", "LSZ"},       {"21", "佤族", "WZ"},
    {"22", "畲族", "SZ"},          {"23", "高山族", "GSZ"},       {"24", "拉祜族", "LHZ"},
    {"25", "水族", "SZ"},          {"26", "东乡族", "DXZ"},       {"27", "纳西族", "NXZ"},
    {"28", "景颇族", "JPZ"},       {"29", "柯尔克孜族", "KEKZZ"}, {"30", "土族", "TZ"},
    {"31", "达斡尔族", "DWEZ"},    {"32", "仫佬族", "MLZ"},       {"33", "羌族", "QZ"},
    {"34", "布朗族", "BLZ"},       {"35", "撒拉族", "SLZ"},       {"36", "毛南族", "MNZ"},
    {"37", "仡佬族", "GLZ"},       {"38", "锡伯族", "XBZ"},       {"39", "阿昌族", "ACZ"},
    {"40", "普米族", "PMZ"},       {"41", "塔吉克族", "TJKZ"},    {"42", "怒族", "NZ"},
    {"43", "乌孜别克族", "WZBKZ"}, {"44", "俄罗斯族", "ELSZ"},    {"45", "鄂温克族", "EWKZ"},
    {"46", "德昂族", "DAZ"},       {"47", "保安族", "BAZ"},       {"48", "裕固族", "YGZ"},
    {"49", "京族", "JZ"},          {"50", "塔塔尔族", "TTEZ"},    {"51", "独龙族", "DLZ"},
    {"52", "鄂伦春族", "ELCZ"},    {"53", "赫哲族", "HZZ"},       {"54", "门巴族", "MBZ"},
    {"55", "珞巴族", "LBZ"},       {"56", "基诺族", "JNZ"},
};

// The occupation codes of the medical record front page.
const Code kSocialIdentities[] = {
    {"11", "国家公务员", "GJGWY"}, {"13", "专业技术人员", "ZYJSRY"},
    {"17", "职员", "ZY"},          {"21", "企业管理人员", "QYGLRY"},
    {"24", "工人", "GR"},          {"27", "农民", "NM"},
    {"31", "学生", "XS"},          {"37", "现役军人", "XYJR"},
    {"51", "自由职业者", "ZYZYZ"}, {"54", "个体经营者", "GTJYZ"},
    {"70", "无业人员", "WYRY"},    {"80", "退（离）休人员", "TLXRY"},
    {"90", "其他", "QT", 1},
};

// The major groups of GB/T 6565.
const Code kOccupations[] = {
    {"1", "党的机关、国家机关、群众团体和社会组织、企事业单位负责人", "DDJGGJJGQZTTHSHZZQSYDWFZR"},
    {"2", "专业技术人员", "ZYJSRY"},
    {"3", "办事人员和有关人员", "BSRYHYGRY"},
    {"4", "社会生产服务和生活服务人员", "SHSCFWHSHFWRY"},
    {"5", "农、林、牧、渔业生产及辅助人员", "NLMYYSCJFZRY"},
    {"6", "生产制造及有关人员", "SCZZJYGRY"},
    {"7", "军人", "JR"},
    {"8", "不便分类的其他从业人员", "BBFLDQTCYRY", 1},
};

// GB/T 4761.
const Code kRelations[] = {
    {"10", "配偶", "PO"}, {"20", "子", "Z"},          {"30", "女", "N"},          {"51", "父亲", "FQ"},
    {"52", "母亲", "MQ"}, {"70", "兄弟姐妹", "XDJM"}, {"97", "其他亲属", "QTQS"}, {"99", "非亲属", "FQS", 1},
};

// VAA1.ABC02 and BDP1.ABC02 hold these names as text, not the codes, so the patients' and
// categories' feeClass strings must match them exactly.
const Code kFeeClasses[] = {
    {"1", "自费", "ZF", 1},
    {"2", "医保", "YB"},
    {"3", "公费", "GF"},
};

// The medical payment methods of the front page.
const Code kPaymentMethods[] = {
    {"1", "城镇职工基本医疗保险", "CZZGJBYLBX"},
    {"2", "城镇居民基本医疗保险", "CZJMJBYLBX"},
    {"3", "新型农村合作医疗", "XXNCHZYL"},
    {"4", "贫困救助", "PKJZ"},
    {"5", "商业医疗保险", "SYYLBX"},
    {"6", "全公费", "QGF"},
    {"7", "全自费", "QZF", 1},
    {"8", "其他社会保险", "QTSHBX"},
    {"9", "其他", "QT"},
};

// Inserted into BDX1 with the code turned into an integer, so "6" becomes 6.
const Code kSources[] = {
    {"1", "亲友介绍", "QYJS"}, {"2", "网络", "WL"},       {"3", "电视广播", "DSGB"},
    {"4", "报纸杂志", "BZZZ"}, {"5", "医生推荐", "YSTJ"}, {"6", "其他", "QT", 1},
};

// The front page's admission ways and conditions on admission.
const Code kAdmissionWays[] = {
    {"1", "急诊", "JZ"}, {"2", "门诊", "MZ", 1}, {"3", "其他医疗机构转入", "QTYLJGZR"}, {"9", "其他", "QT"}};
// The demo stays write ABR01 '2' and ABO01 '3', the defaults of the two lists.
const Code kAdmissionConditions[] = {
    {"1", "危", "W"}, {"2", "急", "J"}, {"3", "一般", "YB", 1}, {"4", "不详", "BX"}};
// Identity documents of GB/T 2261-style forms.
const Code kDocumentKinds[] = {{"01", "居民身份证", "JMSFZ", 1},
                               {"02", "居民户口簿", "JMHKB"},
                               {"03", "护照", "HZ"},
                               {"04", "军官证", "JGZ"},
                               {"06", "港澳居民来往内地通行证", "GAJMLWNDTXZ"},
                               {"07", "台湾居民来往内地通行证", "TWJMLWNDTXZ"},
                               {"99", "其他证件", "QTZJ"}};

// Dictionaries keyed by number: admission purposes, admission treatments, nursing levels.
struct Numbered {
    // Bound as an integer key, unlike Code's text codes.
    int id;
    const char* name;
    const char* pinyin;
    int isDefault = 0;
};
const Numbered kAdmissionPurposes[] = {
    {1, "治疗", "ZL", 1}, {2, "检查", "JC"}, {3, "手术", "SS"}, {4, "分娩", "FM"}, {5, "康复", "KF"}};
const Numbered kAdmissionTreatments[] = {{1, "普通", "PT", 1}, {2, "干部", "GB"}, {3, "离休", "LX"}};
// The level's name goes into column BBY05, as the AAG1 call passes it.
const Numbered kNursingLevels[] = {
    {1, "特级护理", "TJHL"}, {2, "一级护理", "YJHL"}, {3, "二级护理", "EJHL", 1}, {4, "三级护理", "SJHL"}};

// One BDP1 row. The name is what VAA1.BDP02 holds for a demo patient, and feeClass is a name from
// kFeeClasses.
struct Category {
    int id;
    const char* name;
    int insured; // BDP07: 1 for a social-insurance category
    const char* feeClass;
    const char* pinyin;
    int isDefault;
    // Zero is written as NULL rather than as a zero amount. 城镇职工医保 writes 500 and 3000 as Money,
    // while 普通病人 writes NULL in both columns.
    int alarm = 0;  // BEP05, whole yuan; 0: none
    int credit = 0; // BEP06
};

const Category kCategories[] = {
    {1, "普通病人", 0, "自费", "PTBR", 1},
    {2, "城镇职工医保", 1, "医保", "CZZGYB", 0, 500, 3000},
    {3, "城乡居民医保", 1, "医保", "CXJMYB", 0, 300, 1500},
    {4, "公费医疗", 0, "公费", "GFYL", 0},
};

// One ABU1 row of the region tree. A parent of 0 is written as NULL, and a missing postcode also
// becomes NULL.
struct Region {
    int id;
    const char* name;
    int parent;
    int level; // 1 province, 2 city, 3 district
    const char* fullName;
    const char* postcode;
    const char* pinyin;
};

// The ids are six-digit region codes. They agree with the first six digits of the demo identity
// numbers: 110105 for patient 1 and 440106 for patient 2.
const Region kRegions[] = {
    {110000, "北京市", 0, 1, "北京市", nullptr, "BJS"},
    {110100, "北京市", 110000, 2, "北京市", "100000", "BJS"},
    {110105, "朝阳区", 110100, 3, "北京市朝阳区", "100020", "CYQ"},
    {110108, "海淀区", 110100, 3, "北京市海淀区", "100080", "HDQ"},
    {310000, "上海市", 0, 1, "上海市", nullptr, "SHS"},
    {310100, "上海市", 310000, 2, "上海市", "200000", "SHS"},
    {310104, "徐汇区", 310100, 3, "上海市徐汇区", "200030", "XHQ"},
    {310115, "浦东新区", 310100, 3, "上海市浦东新区", "200120", "PDXQ"},
    {330000, "浙江省", 0, 1, "浙江省", nullptr, "ZJS"},
    {330100, "杭州市", 330000, 2, "浙江省杭州市", "310000", "HZS"},
    {330106, "西湖区", 330100, 3, "浙江省杭州市西湖区", "310013", "XHQ"},
    {330200, "宁波市", 330000, 2, "浙江省宁波市", "315000", "NBS"},
    {440000, "广东省", 0, 1, "广东省", nullptr, "GDS"},
    {440100, "广州市", 440000, 2, "广东省广州市", "510000", "GZS"},
    {440106, "天河区", 440100, 3, "广东省广州市天河区", "510630", "THQ"},
    {440300, "深圳市", 440000, 2, "广东省深圳市", "518000", "SZS"},
    {440305, "南山区", 440300, 3, "广东省深圳市南山区", "518052", "NSQ"},
    {510000, "四川省", 0, 1, "四川省", nullptr, "SCS"},
    {510100, "成都市", 510000, 2, "四川省成都市", "610000", "CDS"},
    {510107, "武侯区", 510100, 3, "四川省成都市武侯区", "610041", "WHQ"},
};

// One BAQ1 row. id is what DemoPatient.unit refers to, and EmployerOf reads code, name, phone,
// address and postcode back.
struct Unit {
    int id;
    const char* code;
    const char* name;
    const char* phone;
    const char* address;
    const char* postcode;
    const char* bank;
    const char* account;
    const char* pinyin;
};

const Unit kUnits[] = {
    {1, "DW001", "市第一中学", "010-65012345", "北京市朝阳区朝阳路12号", "100020", "中国工商银行朝阳支行",
     "0200001109000123456", "SDYZX"},
    {2, "DW002", "华南机械制造有限公司", "020-38881234", "广东省广州市天河区黄埔大道88号", "510630",
     "中国建设银行天河支行", "44001400101053000123", "HNJXZZYXGS"},
    {3, "DW003", "西湖区人民政府", "0571-87012345", "浙江省杭州市西湖区文三路20号", "310013",
     "中国农业银行西湖支行", "19000101040012345", "XHQRMZF"},
    {4, "DW004", "蓉城物流有限公司", "028-85212345", "四川省成都市武侯区武侯大道5号", "610041",
     "中国银行武侯支行", "120012345678", "RCWLYXGS"},
};

// The demo insurance institutions, as the simulated centre's example file knows them: their
// branches, their inpatient medical categories (kind 2) and their parameters.
void SeedInsuranceInstitutions(Connection& db) {
    // Two rows in one insert. The values pair up as (1, 市医疗保险中心, 城镇职工) and (2, 城乡居民医疗保险, 城乡居民) for
    // IAA03 and IAA05, with ROWNR 1 and 2.
    db.Run(QStringLiteral("INSERT INTO IAA1(IAA01, IAA03, IAA05, ROWNR) VALUES(1, ?, ?, 1), (2, ?, ?, 2)"),
           {QStringLiteral("市医疗保险中心"), QStringLiteral("城镇职工"), QStringLiteral("城乡居民医疗保险"),
            QStringLiteral("城乡居民")});
    // Each institution gets branches '01' and '02' and the kind 2 categories '21' and '22'.
    for (const int institution : {1, 2}) {
        db.Run(QStringLiteral("INSERT INTO IAB1(IAA01, IAB02, IAB03) VALUES(?, '01', ?), (?, '02', ?)"),
               {institution, QStringLiteral("市本级"), institution, QStringLiteral("区县")});
        db.Run(QStringLiteral(
                   "INSERT INTO IAI1(IAA01, IAI02, IAI03, IAI04) VALUES(?, 2, '21', ?), (?, 2, '22', ?)"),
               {institution, QStringLiteral("普通住院"), institution, QStringLiteral("急诊住院")});
    }
    // Category-level codes such as K35, not subcodes such as the catalogue's K35.8. The same five
    // are written for both institutions.
    const std::pair<const char*, const char*> diseases[] = {{"I10", "原发性高血压"},
                                                            {"E11", "2型糖尿病"},
                                                            {"J18", "肺炎"},
                                                            {"K35", "急性阑尾炎"},
                                                            {"I63", "脑梗死"}};
    for (const int institution : {1, 2})
        for (const auto& [code, name] : diseases)
            db.Run(QStringLiteral("INSERT INTO IAD1(IAA01, IAD03, IAD04) VALUES(?, ?, ?)"),
                   {institution, QString::fromLatin1(code), QString::fromUtf8(name)});
    // A single parameter row, for institution 1 only.
    db.Run(QStringLiteral("INSERT INTO IAJ1(IAA01, IAJ03, IAJ04, IAJ05) VALUES(1, ?, ?, ?)"),
           {QStringLiteral("住院登记"), QStringLiteral("医保入院登记失败是否转自费"), QStringLiteral("是")});
}

// The table name is formatted into the SQL text; every call in this file passes a literal.
bool IsEmpty(Connection& db, const QString& table) {
    return db.Run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).Value(0, 0).toInt() == 0;
}

// Fills a code table from a Code array, binding code, name and initials as text and ISDEF as an
// integer. It answers false without writing when the table has any row, so callers can add the
// result to their count.
template <size_t N>
bool SeedCodes(Connection& db, const char* table, const char* codeColumn, const char* nameColumn,
               const Code (&rows)[N]) {
    const QString name = QString::fromLatin1(table);
    if (!IsEmpty(db, name))
        return false;
    // For ABW1 this builds "INSERT INTO ABW1(ABW01, ABW02, ABBRP, ISDEF) VALUES(?, ?, ?, ?)".
    const QString insert = QStringLiteral("INSERT INTO %1(%2, %3, ABBRP, ISDEF) VALUES(?, ?, ?, ?)")
                               .arg(name, QString::fromLatin1(codeColumn), QString::fromLatin1(nameColumn));
    for (const Code& c : rows)
        db.Run(insert, {QString::fromUtf8(c.code), QString::fromUtf8(c.name), QString::fromUtf8(c.pinyin),
                        c.isDefault});
    return true;
}

// The same as SeedCodes for number-keyed dictionaries, binding the key as an integer.
template <size_t N>
bool SeedNumbered(Connection& db, const char* table, const char* keyColumn, const char* nameColumn,
                  const Numbered (&rows)[N]) {
    const QString name = QString::fromLatin1(table);
    if (!IsEmpty(db, name))
        return false;
    const QString insert = QStringLiteral("INSERT INTO %1(%2, %3, ABBRP, ISDEF) VALUES(?, ?, ?, ?)")
                               .arg(name, QString::fromLatin1(keyColumn), QString::fromLatin1(nameColumn));
    for (const Numbered& n : rows)
        db.Run(insert, {n.id, QString::fromUtf8(n.name), QString::fromUtf8(n.pinyin), n.isDefault});
    return true;
}

// Turns a null C string into a NULL value and anything else into UTF-8 text.
QVariant TextOrNull(const char* text) {
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

} // namespace

// On an empty database every table is filled and the answer is 23: 17 from the template calls and
// 6 from the blocks below.
int SeedDictionaries(Connection& db) {
    int seeded = 0;
    db.InTransaction([&] {
        seeded += SeedCodes(db, "ABW1", "ABW01", "ABW02", kSexes);
        seeded += SeedCodes(db, "AAU1", "AAU01", "AAU02", kAgeUnits);
        seeded += SeedCodes(db, "ACC1", "ACC01", "ACC02", kCountries);
        seeded += SeedCodes(db, "ABL1", "ABL01", "ABL02", kBloodTypes);
        seeded += SeedCodes(db, "ACK1", "ACK01", "ACK02", kMaritalStatus);
        seeded += SeedCodes(db, "AAY1", "AAY01", "AAY02", kEducation);
        seeded += SeedCodes(db, "ABQ1", "ABQ01", "ABQ02", kEthnicGroups);
        seeded += SeedCodes(db, "ACM1", "ACM01", "ACM02", kSocialIdentities);
        seeded += SeedCodes(db, "AAT1", "AAT01", "AAT02", kOccupations);
        seeded += SeedCodes(db, "AAZ1", "AAZ01", "AAZ02", kRelations);
        seeded += SeedCodes(db, "ABC1", "ABC01", "ABC02", kFeeClasses);
        seeded += SeedCodes(db, "ABJ1", "ABJ01", "ABJ02", kPaymentMethods);
        seeded += SeedCodes(db, "ABR1", "ABR01", "ABR02", kAdmissionWays);
        seeded += SeedCodes(db, "ABO1", "ABO01", "ABO02", kAdmissionConditions);
        seeded += SeedNumbered(db, "ABK1", "ABK01", "ABK02", kAdmissionPurposes);
        seeded += SeedNumbered(db, "ABZ1", "ABZ01", "ABZ02", kAdmissionTreatments);
        // AAG1 keeps its name in BBY05, not in an AAG02 column.
        seeded += SeedNumbered(db, "AAG1", "AAG01", "BBY05", kNursingLevels);
        // This insert has no ABBRP column, so the initials of kDocumentKinds are not stored.
        if (IsEmpty(db, QStringLiteral("AAJ1"))) {
            for (const Code& c : kDocumentKinds)
                db.Run(QStringLiteral("INSERT INTO AAJ1(AAJ01, AAJ02, ISDEF) VALUES(?, ?, ?)"),
                       {QString::fromUtf8(c.code), QString::fromUtf8(c.name), c.isDefault});
            ++seeded;
        }
        if (IsEmpty(db, QStringLiteral("BDX1"))) {
            for (const Code& c : kSources)
                db.Run(QStringLiteral("INSERT INTO BDX1(BDX01, BDX02, ABBRP, ISDEF) VALUES(?, ?, ?, ?)"),
                       {QString::fromLatin1(c.code).toInt(), QString::fromUtf8(c.name),
                        QString::fromUtf8(c.pinyin), c.isDefault});
            ++seeded;
        }
        // Alarm and credit are bound as Money values or NULL, as described at the alarm field.
        if (IsEmpty(db, QStringLiteral("BDP1"))) {
            for (const Category& c : kCategories)
                db.Run(
                    QStringLiteral("INSERT INTO BDP1(BDP01, BDP02, BDP07, ABC02, ABBRP, ISDEF, BEP05, BEP06) "
                                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                    {c.id, QString::fromUtf8(c.name), c.insured, QString::fromUtf8(c.feeClass),
                     QString::fromUtf8(c.pinyin), c.isDefault,
                     c.alarm ? QVariant::fromValue(qn::Money::FromInteger(c.alarm)) : QVariant(),
                     c.credit ? QVariant::fromValue(qn::Money::FromInteger(c.credit)) : QVariant()});
            ++seeded;
        }
        if (IsEmpty(db, QStringLiteral("ABU1"))) {
            for (const Region& r : kRegions)
                db.Run(
                    QStringLiteral("INSERT INTO ABU1(ABU01, ABU02, ABU03, ABU04, ABU09, ABU12, ABBRP, ISDEF) "
                                   "VALUES(?, ?, ?, ?, ?, ?, ?, 0)"),
                    {r.id, QString::fromUtf8(r.name), r.parent ? QVariant(r.parent) : QVariant(), r.level,
                     QString::fromUtf8(r.fullName), TextOrNull(r.postcode), QString::fromUtf8(r.pinyin)});
            ++seeded;
        }
        // Only IAA1 is checked. Once it is empty, the branch, category, disease and parameter rows
        // are inserted whatever those tables already hold.
        if (IsEmpty(db, QStringLiteral("IAA1"))) {
            SeedInsuranceInstitutions(db);
            ++seeded;
        }
        // Filled here, inside the same transaction, and read by SeedDemoPatients when it runs
        // later.
        if (IsEmpty(db, QStringLiteral("BAQ1"))) {
            for (const Unit& u : kUnits)
                db.Run(
                    QStringLiteral("INSERT INTO BAQ1(BAQ01, BAQ02, BAQ03, BAQ08, BAQ10, BAQ11, BAQ12, BAQ13, "
                                   "ABBRP) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {u.id, QString::fromUtf8(u.code), QString::fromUtf8(u.name), QString::fromUtf8(u.phone),
                     QString::fromUtf8(u.address), QString::fromUtf8(u.postcode), QString::fromUtf8(u.bank),
                     QString::fromUtf8(u.account), QString::fromUtf8(u.pinyin)});
            ++seeded;
        }
    });
    return seeded;
}

} // namespace qndb
