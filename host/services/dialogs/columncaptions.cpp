/*
 * Maps the system's column codes to the captions a clerk reads. Catalogue builds one hash the
 * first time it is called and keeps it: the keys are the upper-cased codes and the values are the
 * captions. ColumnCaption upper-cases its argument before the look-up, so matching ignores case. A
 * code the table does not hold comes back exactly as it was given.
 */
#include "host/services/dialogs/columncaptions.h"

#include <QHash>

namespace qnhost {

namespace {

const QHash<QString, QString>& Catalogue() {
    // A function-local static is initialised by this lambda on the first call only, and C++ runs
    // that initialisation once even when threads race into it; every later call returns the same
    // table.
    static const QHash<QString, QString> captions = [] {
        const std::pair<const char*, const char*> entries[] = {
            {"ABBRP", "拼音码"},     {"ABBRW", "五笔码"},
            {"ISDEF", "默认"},       {"BCK01", "科室ID"},
            {"BCK02", "编码"},       {"BCK03", "名称"},
            {"InWard", "病区"},      {"InDept", "科室"},
            {"BCE01", "职工ID"},     {"BCE02", "工号"},
            {"BCE03", "姓名"},       {"BBY01", "项目ID"},
            {"BBY05", "护理等级"},   {"ABL01", "编码"},
            {"ABL02", "血型"},       {"ACK01", "编码"},
            {"ACK02", "婚姻状况"},   {"ACC01", "编码"},
            {"ACC02", "国籍"},       {"AAY01", "编码"},
            {"AAY02", "学历"},       {"ABQ01", "编码"},
            {"ABQ02", "民族"},       {"ACM01", "编码"},
            {"ACM02", "身份"},       {"AAT01", "编码"},
            {"AAT02", "职业"},       {"BDP01", "编码"},
            {"BDP02", "病人类别"},   {"BDP07", "社保类别"},
            {"ABC01", "编码"},       {"ABC02", "费别"},
            {"ABK01", "编码"},       {"ABK02", "住院目的"},
            {"ABZ01", "编码"},       {"ABZ02", "入院待遇"},
            {"BDX01", "编码"},       {"BDX02", "了解途径"},
            {"AAZ01", "编码"},       {"AAZ02", "联系人关系"},
            {"ABU01", "区域ID"},     {"ABU02", "名称"},
            {"ABU09", "全称"},       {"ABU12", "邮编"},
            {"province", "省"},      {"Area", "市"},
            {"City", "县(区)"},      {"BAQ01", "单位ID"},
            {"BAQ02", "单位编码"},   {"BAQ03", "单位名称"},
            {"BAQ08", "单位电话"},   {"BAQ10", "单位地址"},
            {"BAQ11", "邮编"},       {"BAQ12", "开户银行"},
            {"BAQ13", "银行账号"},   {"VAA01", "病人ID"},
            {"VAA03", "门诊号"},     {"VAA04", "住院号"},
            {"VAA05", "姓名"},       {"ABW01", "性别"},
            {"ABW02", "性别"},       {"VAA10", "年龄"},
            {"VAA12", "出生日期"},   {"VAA15", "身份证号"},
            {"VAA33", "地址"},       {"VAA35", "电话"},
            {"VAE01", "就诊ID"},     {"VAE44", "状态"},
            {"VAE11", "入院时间"},   {"BCQ04B", "床号"},
            {"BCQ04", "床号"},       {"BCQ01", "床位ID"},
            {"BBP01", "编码"},       {"BBP02", "交款方式"},
            {"ABJ01", "编码"},       {"ABJ02", "医疗付款方式"},
            {"VAC01", "门诊就诊ID"}, {"VBL02", "单据号"},
            {"VBL13", "金额"},       {"FAF01", "交易ID"},
            {"FAF02", "交易号"},     {"IAA01", "保险机构ID"},
            {"IAA03", "保险机构"},   {"ROWNR", "顺序"},
            {"IAB02", "编码"},       {"IAB03", "分管机构"},
            {"IAI03", "编码"},       {"IAI04", "医疗类别"},
            {"IAD03", "疾病编码"},   {"IAD04", "医保疾病名称"},
            {"IAK05", "医保号"},     {"SCF01", "预约ID"},
            {"SCF04", "预约号"},     {"SCF05", "预约时间"},
            {"SCA01", "客户ID"},     {"SCA06", "客户姓名"},
            {"BCE01D", "咨询师ID"},  {"BCE03D", "咨询师"},
            {"BEP05", "报警值"},     {"BEP06", "信用额度"},
            {"BAK01", "诊断ID"},     {"BAK02", "ICD编码"},
            {"BAK05", "诊断名称"},
        };
        // Keys are stored upper-cased because ColumnCaption upper-cases its argument, so
        // "province", "Province" and "PROVINCE" all find the same entry. Codes that become equal
        // after upper-casing keep the caption listed later, because insert overwrites.
        QHash<QString, QString> map;
        // The codes are ASCII, so Latin-1 is enough for them; the captions are UTF-8 literals and
        // must be decoded as UTF-8 or they would come out garbled.
        for (const auto& [code, caption] : entries)
            map.insert(QString::fromLatin1(code).toUpper(), QString::fromUtf8(caption));
        return map;
    }();
    return captions;
}

} // namespace

QString ColumnCaption(const QString& column) {
    // Example: "vaa05" becomes "VAA05", which is in the table, so its caption is returned.
    // "Remark" becomes "REMARK", which is not, so "Remark" is returned with its case unchanged.
    return Catalogue().value(column.toUpper(), column);
}

} // namespace qnhost
