/*
 * Lays out the patient editor's grid: one helper per category adds its rows, and
 * `BuildPatientEditorRows` creates the categories and their rows in display order. Five categories
 * hang under "基本信息", and the prepayment category stands on its own. Both the member-card and
 * prepayment categories start hidden, and the returned indexes let the window hide them again.
 */
#include "package/features/patient/windows/patienteditorlayout.h"

#include "package/data/memtable.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/grids/editorrowlines.h"

namespace {

// Short aliases for the row flags, masks and editor kinds, so each row fits on one line.
constexpr int None = RowNone;
constexpr int ReadOnly = RowReadOnly;
constexpr int Required = RowRequired;
constexpr int NotTyped = RowNotTyped;

const auto AddRows = AddEditorRows;
const QString Phone = QString::fromLatin1(qn::PhoneMask);
const QString Digits = QString::fromLatin1(qn::DigitsMask);
const QString Mail = QString::fromLatin1(qn::MailMask);
constexpr auto Text = TEditorKind::Text;
constexpr auto List = TEditorKind::ValueList;
constexpr auto Button = TEditorKind::Button;

void AddPersonRows(TQnEditorGrid& grid, int category) {
    // Each row is field, caption, then an optional kind, flags, mask and length; rows with only
    // two entries take the grid's defaults.
    AddRows(grid, category,
            {{"VAA03", "门诊号", Text, ReadOnly},
             {"VAA04", "住院号", Text, ReadOnly},
             {"VAA05", "姓名", Text, Required},
             // Insurance figures come with the row; they are not the patient's to edit here.
             {"IAK05", "医保号", Text, ReadOnly},
             {"IAA05", "险类名称", Text, ReadOnly},
             {"VAA15", "身份证号", Text, None, QString(), 18},
             {"VAA16", "其他证件"},
             {"ABW01", "性别", List},
             {"VAA10", "年龄", TEditorKind::Integer, Required, QString(), 3}});
    // The age unit is not a row of its own; it is attached to the age row, which the first call
    // must already have added, so the rows are split into two calls.
    TEditorRowDef unit;
    unit.FieldName = QStringLiteral("AAU01");
    unit.Caption = QStringLiteral("年龄单位");
    unit.Kind = List;
    grid.AddCompanion(grid.RowOf(QStringLiteral("VAA10")), unit);
    AddRows(grid, category,
            {{"VAA12", "出生日期", TEditorKind::Date},
             {"ABL01", "血型", List},
             {"ACK01", "婚姻状况", List},
             {"ACC02", "国籍", List},
             {"VAA38", "学历", List},
             {"ABQ02", "民族", List},
             {"ACM02", "身份", List},
             {"AAT02", "职业", Button},
             {"BDP02", "病人类别", Button, Required | NotTyped},
             {"ABC02", "费别", List, ReadOnly},
             {"ABJ01", "医疗付款", List}});
}

void AddFamilyRows(TQnEditorGrid& grid, int category) {
    // Phone, digit and mail masks limit what these rows take; the postal code is six digits.
    AddRows(grid, category,
            {{"VAA20", "出生地址", Text, ReadOnly},
             {"VAA33", "常住地址"},
             {"VAA34", "家庭电话"},
             {"VAA36", "电子邮箱", Text, None, Mail},
             {"VAA35", "移动电话", Text, None, Digits, 11},
             {"VAA28", "户口地址", Button},
             {"VAA30", "户籍电话", Text, None, Phone},
             {"VAA25", "籍贯", Text, ReadOnly},
             {"VAA29", "户籍邮编", Text, None, Digits, 6},
             {"VAA31", "区域", Button}});
}

void AddCompanyRows(TQnEditorGrid& grid, int category) {
    AddRows(grid, category,
            {{"VAA47", "工作单位", Button},
             {"VAA50", "单位邮编", Text, None, Digits, 6},
             {"VAA48", "单位电话", Text, None, Phone},
             {"VAA51", "单位开户行"},
             {"VAA52", "单位帐号"},
             {"VAA49", "单位地址"}});
}

void AddContactRows(TQnEditorGrid& grid, int category) {
    AddRows(grid, category,
            {{"VAA40", "联系人姓名"},
             {"VAA43", "联系人电话"},
             {"VAA42", "联系人地址"},
             {"VAA41", "联系人关系", List},
             {"BDX02", "了解途径", Button}});
}

// The member-card rows without a column of the patient's row stay empty until the card is kept.
void AddVipRows(TQnEditorGrid& grid, int category) {
    AddRows(grid, category,
            {{"VAA02", "VIP卡号"},
             {"VBM04", "预存金额", TEditorKind::Money},
             {"VipGift", "赠送金额", TEditorKind::Money},
             {"VipSalesman", "业务员"},
             {"VipValidTo", "有效期", TEditorKind::Date}});
}

void AddPrepaymentRows(TQnEditorGrid& grid, int category) {
    AddRows(grid, category,
            {{"VBL03", "实际票号"},
             {"VBL14", "交款方式", List},
             {"VBL13", "金额", TEditorKind::Money},
             {"SettleNo", "结算号码"},
             {"BAQ03B", "交款单位"},
             {"BBO02", "开户行"},
             {"VBL11", "帐号"}});
}

} // namespace

TPatientEditorCategories BuildPatientEditorRows(TQnEditorGrid& grid) {
    TPatientEditorCategories c;
    // Categories given `c.basic` as their second argument sit under it, while the prepayment
    // category is added without one.
    c.basic = grid.AddCategory(QStringLiteral("基本信息"));
    c.person = grid.AddCategory(QStringLiteral("个人信息"), c.basic);
    AddPersonRows(grid, c.person);
    c.family = grid.AddCategory(QStringLiteral("家庭信息 "), c.basic);
    AddFamilyRows(grid, c.family);
    c.company = grid.AddCategory(QStringLiteral("单位信息"), c.basic);
    AddCompanyRows(grid, c.company);
    c.contact = grid.AddCategory(QStringLiteral("联系人信息"), c.basic);
    AddContactRows(grid, c.contact);
    c.vip = grid.AddCategory(QStringLiteral("VIP卡信息"), c.basic);
    AddVipRows(grid, c.vip);
    c.prepay = grid.AddCategory(QStringLiteral("预交款信息"));
    AddPrepaymentRows(grid, c.prepay);
    // The editor hides these again in `SetParams` and `SetMode`; nothing here shows them.
    grid.SetItemVisible(c.vip, false);
    grid.SetItemVisible(c.prepay, false);
    return c;
}
