/*
 * Fills the registration editor grid with its categories and rows. BuildRegistrationRows adds the
 * categories in a fixed order: basic information with insurance and personal sub-categories, then
 * family, company, contact, stay, insurance extras, member and CRM. Each category is filled by a
 * helper that passes a table of row definitions to AddEditorRows; an entry gives the field name
 * and caption, then optionally the editor kind, row flags and further editor settings. The
 * returned group ids let the caller reach the categories, and InsuranceRowFields gives the
 * insurance rows' field names as a null-terminated list.
 */
#include "package/features/admission/windows/registrationlayout.h"

#include "package/ui/grids/editorgrid.h"
#include "package/ui/grids/editorrowlines.h"

namespace {

// Short names for the editor kinds keep every table at one row per line.
constexpr auto Text = TEditorKind::Text;
constexpr auto List = TEditorKind::ValueList;
constexpr auto Button = TEditorKind::Button;
constexpr auto When = TEditorKind::DateTime;
// The input masks are read from the qn constants once, at static initialisation.
const QString Phone = QString::fromLatin1(qn::PhoneMask);
const QString Digits = QString::fromLatin1(qn::DigitsMask);
const QString Mail = QString::fromLatin1(qn::MailMask);

// The same field names as AddInsuranceRows, in the same order, ending with nullptr so callers can
// walk it without a count; a row added or removed there must be changed here too.
const char* const kInsuranceRows[] = {"IAA01", "IAB02", "IAI03", "IAK05", "IAK04", "IAR43", "IAR45", "IAR25",
                                      "IAR15", "IAD04", "IAD03", "IAR33", "IAR35", "IAR47", "IAR48", nullptr};

void AddInsuranceRows(TQnEditorGrid& grid, int group) {
    // Entries without a kind take AddEditorRows' default; the disease code is read-only beside its
    // name's look-up button.
    AddEditorRows(grid, group,
                  {{"IAA01", "保险机构", List},
                   {"IAB02", "分管机构", List},
                   {"IAI03", "医疗类别", List},
                   {"IAK05", "医保号"},
                   {"IAK04", "保险卡号"},
                   {"IAR43", "人员类别"},
                   {"IAR45", "险类名称"},
                   {"IAR25", "社保登记号"},
                   {"IAR15", "就业状态", Button, RowNotTyped},
                   {"IAD04", "医保疾病名称", Button},
                   {"IAD03", "医保疾病编码", Text, RowReadOnly},
                   {"IAR33", "账户余额"},
                   {"IAR35", "住院起付线"},
                   {"IAR47", "精准扶贫"},
                   {"IAR48", "其他人员类别"}});
}

void AddPersonRows(TQnEditorGrid& grid, int group) {
    AddEditorRows(grid, group,
                  {{"search", "检索", Button},
                   {"SCF04", "预约号", Button, RowHidden},
                   {"VAA04", "住院号", Text, RowRequired, QString(), 20},
                   {"VAA05", "姓名", Text, RowRequired, QString(), 64},
                   {"ABBRP", "拼音码"},
                   {"ABBRW", "五笔码"},
                   {"VAA15", "身份证号", Text, RowNone, QStringLiteral("[0-9]{0,17}[0-9Xx]?"), 18},
                   {"VAA14", "证件类型", List},
                   {"VAA16", "其他证件"},
                   {"ABW01", "性别", List},
                   {"VAE46", "年龄", TEditorKind::Integer, RowRequired, QString(), 3}});
    // The age unit is a companion of the age row, so it is added after the first table has made
    // that row, which RowOf finds by name.
    TEditorRowDef unit;
    unit.FieldName = QStringLiteral("AAU01");
    unit.Caption = QStringLiteral("年龄单位");
    unit.Kind = List;
    grid.AddCompanion(grid.RowOf(QStringLiteral("VAE46")), unit);
    // The rest of the personal rows follow in a second table, after the companion.
    AddEditorRows(grid, group,
                  {{"VAA12", "出生日期", When},
                   {"ABL02", "血型", Button},
                   {"ACK02", "婚姻状况", Button},
                   {"ACC02", "国籍", Button},
                   {"AAY02", "学历", Button},
                   {"ABQ02", "民族", Button},
                   {"ACM02", "身份", Button},
                   {"AAT02", "职业", Button},
                   {"BDP02", "病人类别", Button, RowRequired | RowNotTyped},
                   {"ABC02", "费别", Button, RowNotTyped},
                   {"VAE42", "疾病病种", Button},
                   {"ABJ01", "医疗付款", List},
                   {"UAA03", "社区", Button},
                   {"VAE91", "身高(cm)"},
                   {"VAE89", "体重(kg)"},
                   {"VAE90", "新生儿出生体重(g)"},
                   {"VAA82", "健康卡号"},
                   {"VAE92", "转院医疗机构"},
                   {"VBM11", "补充费用总额"}});
}

void AddFamilyRows(TQnEditorGrid& grid, int group) {
    // Each address kind gets its own sub-category under the family group, with province, city and
    // county rows before its detail rows.
    const int current = grid.AddCategory(QStringLiteral("现住址"), group);
    AddEditorRows(grid, current,
                  {{"VAE60", "省(区、市)", Button},
                   {"VAE61", "市", Button},
                   {"VCT41", "县", Button},
                   {"VCT42", "邮编", Text, RowNone, Digits, 6},
                   {"VAE62", "现住址", Button}});
    const int registered = grid.AddCategory(QStringLiteral("户口地址"), group);
    AddEditorRows(grid, registered,
                  {{"VCT37", "省(区、市)", Button},
                   {"VCT38", "市", Button},
                   {"VCT39", "县", Button},
                   {"VAE58", "邮编", Text, RowNone, Digits, 6},
                   {"VAE57", "地址", Button},
                   {"VAE59", "电话", Text, RowNone, Phone}});
    const int birth = grid.AddCategory(QStringLiteral("出生地址"), group);
    AddEditorRows(grid, birth,
                  {{"VCT32", "省(区、市)", Button},
                   {"VCT33", "市", Button},
                   {"VCT34", "县", Button},
                   {"VAA20", "出生地址"}});
    const int origin = grid.AddCategory(QStringLiteral("籍贯信息"), group);
    AddEditorRows(grid, origin,
                  {{"VCT35", "省(区、市)", Button}, {"VCT36", "市", Button}, {"VAA25", "籍贯"}});
    // The phone and mail rows are added straight to the family group, after all the address
    // sub-categories.
    AddEditorRows(grid, group,
                  {{"VAE63", "家庭电话", Text, RowNone, Phone},
                   {"VAE65", "电子邮箱", Text, RowNone, Mail},
                   {"VAE64", "移动电话", Text, RowNone, Digits, 11}});
}

void AddCompanyRows(TQnEditorGrid& grid, int group) {
    AddEditorRows(grid, group,
                  {{"BAQ03", "工作单位", Button},
                   {"VAE56", "单位地址"},
                   {"VAA50", "单位邮编", Text, RowNone, Digits, 6},
                   {"VAE55", "单位电话", Text, RowNone, Phone},
                   {"VAA51", "单位开户行"},
                   {"VAA52", "单位帐号"}});
}

void AddContactRows(TQnEditorGrid& grid, int group) {
    // Among the contact rows only the contact's name is required.
    AddEditorRows(grid, group,
                  {{"VAE68", "联系人姓名", Text, RowRequired},
                   {"VAE71", "联系人电话", Text, RowNone, Phone},
                   {"VAE70", "联系人地址", Button},
                   {"AAZ02", "联系人关系", Button}});
    // The guardian's rows sit in their own sub-category under the contact group.
    const int guardian = grid.AddCategory(QStringLiteral("监护人"), group);
    AddEditorRows(grid, guardian,
                  {{"VAE67", "监护人"},
                   {"VCT99", "证件类型", List},
                   {"VCTA1", "证件号码"},
                   {"VAE86", "介绍人", Button}});
}

void AddStayRows(TQnEditorGrid& grid, int group) {
    // Required and not typed can be combined with |, as for the admission department; hidden rows
    // take no place in the grid.
    AddEditorRows(grid, group,
                  {{"InDept", "入院科室", Button, RowRequired | RowNotTyped},
                   {"InWard", "入院病区", Button, RowNotTyped},
                   {"BCK03C", "住院科室", Text, RowHidden},
                   {"VAE19", "入院次数", Button},
                   {"BCQ04B", "住院床位", Button, RowHidden},
                   {"BBY05", "护理等级", Button},
                   {"BCE03A", "门诊医师", Button},
                   {"BCE03B", "责任护士", Button, RowHidden},
                   {"BCE03C", "住院医师", Button},
                   {"VAM31", "主治医师", Text, RowHidden},
                   {"VAM27", "主任医师", Text, RowHidden},
                   {"BAK05A", "门诊诊断", Button},
                   {"BAK05B", "中医诊断", Button},
                   {"BAK05C", "入院诊断", Button},
                   {"ABR01", "入院方式", List},
                   {"ABZ02", "入院待遇", Button},
                   {"ABO01", "入院病况", List},
                   {"ABK02", "住院目的", Button},
                   {"BDX02", "了解途径", Button},
                   {"VAE11", "入院时间", When},
                   {"VAE88", "有效时间", TEditorKind::Date},
                   {"VAE83", "备注", TEditorKind::Memo},
                   {"VEZ23", "第三方平台编码"}});
}

void AddInsuranceExtraRows(TQnEditorGrid& grid, int group) {
    AddEditorRows(grid, group,
                  {{"IAK22", "是否公务员", TEditorKind::Check},
                   {"IAR26", "当年住院次数"},
                   {"IAC03", "医保特病名称", Text, RowHidden},
                   {"IAC02", "医保特病编码", Text, RowHidden},
                   {"IAR27", "工伤证号"},
                   {"IAR31", "民政号"},
                   {"IAR28", "转诊单号"},
                   {"IAR30", "生育证号"}});
}

} // namespace

TRegistrationGroups BuildRegistrationRows(TQnEditorGrid& grid) {
    TRegistrationGroups g;
    // Insurance and personal information are nested under basic information through the second
    // argument; the categories added after them have no parent given.
    g.basic = grid.AddCategory(QStringLiteral("基本信息"));
    g.insurance = grid.AddCategory(QStringLiteral("医保信息"), g.basic);
    AddInsuranceRows(grid, g.insurance);
    g.person = grid.AddCategory(QStringLiteral("个人信息"), g.basic);
    AddPersonRows(grid, g.person);
    g.family = grid.AddCategory(QStringLiteral("家庭信息 "));
    AddFamilyRows(grid, g.family);
    g.company = grid.AddCategory(QStringLiteral("单位信息"));
    AddCompanyRows(grid, g.company);
    g.contact = grid.AddCategory(QStringLiteral("联系人信息"));
    AddContactRows(grid, g.contact);
    g.stay = grid.AddCategory(QStringLiteral("住院信息"));
    AddStayRows(grid, g.stay);
    g.insuranceExtra = grid.AddCategory(QStringLiteral("医保附加信息"));
    AddInsuranceExtraRows(grid, g.insuranceExtra);
    g.member = grid.AddCategory(QStringLiteral("会员信息"));
    // The member balance is shown as money and cannot be edited.
    AddEditorRows(grid, g.member,
                  {{"VAA02", "卡号"}, {"VBU14", "基本余额", TEditorKind::Money, RowReadOnly}});
    g.crm = grid.AddCategory(QStringLiteral("CRM信息"));
    // The consultant row is added hidden.
    AddEditorRows(grid, g.crm,
                  {{"CManage", "客户经理", Button}, {"QueryPeople", "咨询师", Button, RowHidden}});
    return g;
}

const char* const* InsuranceRowFields() {
    return kInsuranceRows;
}
