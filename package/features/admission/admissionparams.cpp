/*
 * Holds the fixed list of admission parameter rows with their current values. It reads them from
 * stored user parameters, runs the prefix and length checks the settings window asks for, and
 * writes every row back in one transaction. The constructor gives each row its kind's default, and
 * Load then overwrites values row by row in list order. Text and Checked resolve the SameAs102
 * indirection, and Save writes what Text gives for each row. The program the rows belong to is
 * fixed at construction.
 */
#include "package/features/admission/admissionparams.h"

#include "package/core/qnapplication.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/features/admission/registrationrecord.h"

namespace {

constexpr auto ReadNone = TParamRead::None;
constexpr auto ReadLoad = TParamRead::Load;
constexpr auto ReadHost = TParamRead::Host;
constexpr auto FlagKind = TParamKind::Flag;
constexpr auto TextKind = TParamKind::Text;
constexpr bool Same = true; // described by its name
constexpr bool Plain = false;

// The function whose program the admission parameters are stored under.
constexpr int kSettingsFunction = 301;
// Where the outpatient number's length is kept.
constexpr int kOutpatientProgram = 103005;
constexpr int kOutpatientLengthNo = 40;

// Takes the first row LoadUserParameters returns; with no row the text is empty, which Normalised
// turns into the kind's default.
QString LoadValue(int program, int no) {
    TMemTable rows;
    RequireCoreDM().LoadUserParameters(rows, admission::ProductId, program, no);
    rows.First();
    return rows.Eof() ? QString() : rows.FieldByName(QStringLiteral("Value")).AsString();
}

// The host's program for function 301 is used only when the call succeeds and gives a positive
// number; otherwise the module's id.
int HostProgram() {
    int program = 0;
    int icon = 0;
    if (QnApplication().GetProgramInfo(kSettingsFunction, program, icon) && program > 0)
        return program;
    return admission::ModuleId;
}

// A read value in the row's own terms: check boxes and radio items always hold one of theirs.
QString Normalised(const TAdmissionParam& row, const QString& value) {
    // Anything unrecognised becomes the kind's default: "true" reads as "False" for TrueFalse, "2"
    // as "0" for Flag, and "abc" as "1" for ItemIndex, while " 3 " gives "3".
    const QString text = value.trimmed();
    switch (row.Kind) {
    case TParamKind::TrueFalse:
        return text == QLatin1String("True") ? QStringLiteral("True") : QStringLiteral("False");
    case TParamKind::Flag:
        return text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case TParamKind::ItemIndex: {
        bool ok = false;
        const int index = text.toInt(&ok);
        return QString::number(ok ? index : 1);
    }
    // Text keeps the value untrimmed; only the emptiness test uses the trimmed copy, so "  " for
    // no. 113 becomes "1".
    case TParamKind::Text:
        // The credit coefficient counts the deposits once unless told otherwise.
        return row.No == 113 && text.isEmpty() ? QStringLiteral("1") : value;
    case TParamKind::Empty:
    // These rows hold an empty text; no. 103 is read through Text, which answers no. 102's value.
    case TParamKind::SameAs102:
        break;
    }
    return QString();
}

std::optional<TParamRefusal> CheckPrefix(const QString& prefix, const QString& lengthText,
                                         const QString& field, const QString& text) {
    bool ok = false;
    // A length that is not a whole number counts as 1, so any non-empty prefix is then refused.
    // With length "8", prefix "ZY" passes and an eight-character prefix is refused.
    int length = lengthText.trimmed().toInt(&ok);
    if (!ok)
        length = 1;
    if (prefix.size() >= length)
        return TParamRefusal{field, text};
    return std::nullopt;
}

} // namespace

// An explicit program above 0 is kept, while 0 or less asks the host. Each row starts from
// Normalised of an empty text, so before Load the flags read "0", no. 102 "False", no. 105 "1" and
// no. 113 "1".
TAdmissionParams::TAdmissionParams(int program)
    : rows_{
          {101, "", "", ReadNone, "病人担保信息", Plain, 0, TParamKind::Empty},
          {102, "chk_Jzkf", "就诊卡费用以记账方式收取", ReadLoad, "就诊卡费用", Plain, 1, TParamKind::TrueFalse},
          {103, "", "", ReadNone, "先选科室", Plain, 0, TParamKind::SameAs102},
          {105, "crg_MedCasePrint", "入院首页", ReadLoad, "首页打印", Plain, 1, TParamKind::ItemIndex},
          {107, "CHK_VAA04", "允许手工输入住院号", ReadLoad, "允许手工输入住院号", Plain, 0, FlagKind},
          {108, "CHK_Edt", "入院登记时，光标经过必输项", ReadLoad, "入院登记时，光标经过必输项", Same, 1, FlagKind},
          {109, "cse_WardLen", "号码长度", ReadLoad, "住院号长度", Same, 0, TextKind},
          {110, "cts_Pre", "前缀", ReadLoad, "住院号前缀", Same, 0, TextKind},
          {112, "chk_SelfInput", "只允许输入自定义诊断", ReadLoad, "只允许输入自定义诊断", Same, 1, FlagKind},
          {113, "cte_blxs", "比例系数", ReadLoad, "医保病人比例系数", Same, 0, TextKind},
          {114, "chk_GeneBirthday", "根据年龄计算出生日期", ReadLoad, "根据年龄计算出生日期", Same, 0, FlagKind},
          {116, "chk_MustHaveZyz", "病人入院必须有住院证", ReadLoad, "病人入院必须有住院证", Same, 0, FlagKind},
          {117, "chk_MzlgAlone", "门诊留观住院号独立", ReadLoad, "门诊留观病人住院号独立编码", Same, 0, FlagKind},
          {118, "cpe_MzlgLen", "号码长度", ReadLoad, "门诊留观病人住院号长度", Same, 0, TextKind},
          {119, "cte_MelgPre", "前缀", ReadLoad, "门诊留观病人住院号规则", Same, 0, TextKind},
          {121, "chk_MzlgInterface", "门诊留观界面参数单独设置", ReadHost, "门诊留观参数界面单独设置", Same, 0, FlagKind},
          {122, "chk_YjFee", "新增入院登记时提示交预交款", ReadHost, "新增入院登记记录时提示是否预交款操作", Same, 0,
           FlagKind},
          {123, "chk_CreditLimit", "病人类别变动时自动计算信用额度", ReadHost, "病人类别变动时自动计算信用额度", Same, 0,
           FlagKind},
          {126, "chk_CheckPassWord", "调整报警值时，输入担保人验证业务密码", ReadHost,
           "调整报警值时，输入担保人验证业务密码", Same, 0, FlagKind},
          {129, "chk_MzlgNoInput", "允许手工输入门诊留观住院号", ReadHost, "允许手工输入门诊留观住院号", Same, 0, FlagKind},
          {130, "chk_DefAddrMR", "现住址默认值取病案设置默认值", ReadHost, "现住址取病案设置默认值", Same, 0, FlagKind},
          {131, "chk_SavePhoto", "身份证刷卡时自动保存身份证照片", ReadHost, "身份证刷卡时自动保存身份证照片", Same, 0,
           FlagKind},
          {132, "chk_IAK05MustInput", "不限制病人类别性质为社保的病人必须输入医保号", ReadHost,
           "不限制病人类别性质为社保的病人必须输入医保号", Same, 0, FlagKind},
          {133, "chk_InptNumAlone", "入院登记新生成住院号", ReadHost, "入院登记新生成住院号", Same, 0, FlagKind},
          {134, "chk_CheckIDCard", "入院登记时不校验身份证号", ReadHost, "入院登记不校验身份证号", Same, 0, FlagKind},
          {135, "chk_Introducer_Search", "介绍人检索员工记录", ReadHost, "介绍人检索员工表", Same, 0, FlagKind},
          {137, "chk_BookNoWardNo", "预约入院不生成住院号", ReadHost, "预约入院不生成住院号", Same, 0, FlagKind},
          {138, "chk_DataCheck_BeforeReg", "入院登记前特殊数据校验", ReadHost, "入院登记前启用特殊数据校验", Same, 0,
           FlagKind},
          {139, "chk_DiagFromZyz", "入院诊断默认取住院证上诊断", ReadHost, "入院诊断默认取住院证上诊断", Same, 0, FlagKind},
          {140, "chk_LgNewWardNo", "门诊留观登记新生成住院号", ReadHost, "门诊留观登记新生成住院号", Same, 0, FlagKind},
          {141, "chk_LastInhos", "检索时取病人最近一次入院记录", ReadHost, "检索时取病人最近一次入院记录", Same, 0, FlagKind},
      },
      program_(program > 0 ? program : HostProgram()) {
    for (TAdmissionParam& row : rows_)
        row.Value = Normalised(row, QString());
}

TAdmissionParam* TAdmissionParams::Find(int no) {
    for (TAdmissionParam& row : rows_)
        if (row.No == no)
            return &row;
    return nullptr;
}

const TAdmissionParam* TAdmissionParams::Find(int no) const {
    return const_cast<TAdmissionParams*>(this)->Find(no);
}

TAdmissionParam* TAdmissionParams::FindField(const QString& field) {
    // Rows without a control have an empty Field, so an empty name finds no. 101, the first of
    // them.
    for (TAdmissionParam& row : rows_)
        if (field == QLatin1String(row.Field))
            return &row;
    return nullptr;
}

bool TAdmissionParams::Checked(int no) const {
    const QString value = Text(no);
    // Both spellings count, so one test serves TrueFalse and Flag rows; an unknown number reads as
    // unchecked.
    return value == QLatin1String("1") || value == QLatin1String("True");
}

void TAdmissionParams::SetChecked(int no, bool checked) {
    TAdmissionParam* row = Find(no);
    if (!row)
        return;
    // Unknown numbers are ignored. The value is spelt in the row's own kind, so Checked and a
    // later Normalised both read it back as set.
    if (row->Kind == TParamKind::TrueFalse)
        row->Value = checked ? QStringLiteral("True") : QStringLiteral("False");
    else
        row->Value = checked ? QStringLiteral("1") : QStringLiteral("0");
}

QString TAdmissionParams::Text(int no) const {
    const TAdmissionParam* row = Find(no);
    if (!row)
        return QString();
    // No. 103 follows no. 102 at read time, never holding a value of its own.
    return row->Kind == TParamKind::SameAs102 ? Text(102) : row->Value;
}

void TAdmissionParams::SetText(int no, const QString& text) {
    // The text is stored as given, without Normalised.
    if (TAdmissionParam* row = Find(no))
        row->Value = text;
}

void TAdmissionParams::Load() {
    // Rows are visited in list order and no. 117 precedes 118 and 119, so Checked(117) already
    // sees the value read in this pass. Skipped rows keep whatever they held.
    for (TAdmissionParam& row : rows_) {
        if (row.Read == TParamRead::None)
            continue;
        // The observation numbers' rule means nothing while they are not numbered on their own.
        if ((row.No == 118 || row.No == 119) && !Checked(117))
            continue;
        // Host rows are read with kind 1; on both paths an empty answer becomes the kind's
        // default.
        const QString value =
            row.Read == TParamRead::Load
                ? LoadValue(program_, row.No)
                : QnApplication().ReadUserParameter(admission::ProductId, program_, row.No, 1);
        row.Value = Normalised(row, value);
    }
}

std::optional<TParamRefusal> TAdmissionParams::CheckWardPrefix() const {
    return CheckPrefix(Text(110), Text(109), QStringLiteral("cts_Pre"),
                       QStringLiteral("住院号前缀长度不能大于或者等于住院号总长度。"));
}

std::optional<TParamRefusal> TAdmissionParams::CheckObservationPrefix() const {
    // This refusal points at the observation length control, while the ward check points at its
    // prefix control.
    return CheckPrefix(Text(119), Text(118), QStringLiteral("cpe_MzlgLen"),
                       QStringLiteral("门诊留观住院号前缀长度不能大于或者等于门诊留观住院号总长度。"));
}

QString TAdmissionParams::LoadOutpatientNumberLength() {
    return LoadValue(kOutpatientProgram, kOutpatientLengthNo).trimmed();
}

std::optional<TParamRefusal> TAdmissionParams::CheckSave(const QString& outpatientLength) const {
    const QString length = Text(109).trimmed();
    const QString field = QStringLiteral("cse_WardLen");
    // A length that is not a number reads as 0 and passes. The lengths are compared as trimmed
    // texts: "10" against "10" is refused, "010" against "10" is not.
    if (length.toInt() > 20)
        return TParamRefusal{field, QStringLiteral("住院号长度不能超过20位.")};
    if (length == outpatientLength.trimmed())
        return TParamRefusal{field, QStringLiteral("住院号长度不能与门诊号长度相同.")};
    return std::nullopt;
}

void TAdmissionParams::Save() {
    TCoreDM& dm = RequireCoreDM();
    // One transaction: a failing row leaves the stored settings as they were, never half saved.
    dm.MainConnection().InTransaction([&] {
        // All rows are written, including those Load skips, each with the value it holds.
        for (const TAdmissionParam& row : rows_) {
            const QString name = QString::fromUtf8(row.Name);
            dm.SaveUserParameter(admission::ProductId, program_, row.No, name, Text(row.No),
                                 row.DescribedByName ? name : QString(), row.Privilege, 0);
        }
    });
}
