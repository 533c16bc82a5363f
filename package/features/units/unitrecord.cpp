/*
 * Loads, edits, checks and saves one unit row. kFields drives several steps: building the row's
 * columns, the order and captions of the dialog rows, the field checks, and the parameters of the
 * save. Open must run first, because it stores start_, reloads the classes list that Prefix reads,
 * and fills the single-record row. The edit methods switch the row into edit state as needed.
 * Check raises on the first failure it finds, and Save passes the row to SaveUnitRow, which writes
 * back the identifier.
 */
#include "package/features/units/unitrecord.h"

#include "package/core/helpers.h"
#include "package/db/commonutil.h"
#include "package/db/coredm.h"
#include "package/features/units/unitclasses.h"
#include "package/features/units/unitrefusal.h"
#include "package/features/units/unitrules.h"
#include "package/features/units/unitsave.h"

#include <QHash>

namespace {

// The parameter names match the field names in kFields, so the loop in Save binds each one by
// name. BAQ01 is in and out, so a new unit receives its number.
const char* const kSave =
    "Exec QNpatient_BAQ1_Save :BAQ01 out, :BEC01, :BAQ02, :BAQ03, :ABBRP, :ABBRW, :BAQ08, "
    ":BAQ09, :BAQ10, :BAQ11, :BAQ12, :BAQ13, :BAQ22, :BAQ15, :BAQ16, :BAQ17, :BAQ18, "
    ":BAQ20, :BAQ21, :BAQ19";

// Each entry gives a column's name, its dialog caption, its type and its length. The length is 0
// for the integer and date columns.
struct FieldDef {
    const char* name;
    const char* caption;
    TFieldType type;
    int size;
};

// The dialog's rows in order: the unit's data, then the contact's.
const FieldDef kFields[] = {
    {"BAQ02", "编码", ftString, 20},      {"BAQ03", "名称", ftString, 128},
    {"ABBRP", "拼音", ftString, 64},      {"ABBRW", "五笔", ftString, 64},
    {"BEC01", "分类", ftInteger, 0},      {"BAQ08", "电话", ftString, 30},
    {"BAQ09", "传真", ftString, 30},      {"BAQ11", "邮编", ftString, 6},
    {"BAQ10", "地址", ftString, 128},     {"BAQ12", "开户银行", ftString, 64},
    {"BAQ13", "帐号", ftString, 40},      {"BAQ22", "纳税人识别号", ftString, 30},
    {"BAQ15", "联系人", ftString, 20},    {"BAQ16", "电话", ftString, 30},
    {"BAQ17", "移动电话", ftString, 11},  {"BAQ18", "电子邮箱", ftString, 64},
    {"BAQ20", "创建日期", ftDateTime, 0}, {"BAQ21", "有效日期", ftDateTime, 0},
    {"BAQ19", "备注信息", ftString, 255},
};

// Dates go to the procedure as text with milliseconds, for example "2024-01-31 08:05:00.000".
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

} // namespace

TUnitRecord::TUnitRecord() {
    // BAQ01 is added outside kFields. That keeps it out of Fields(), the field checks and the loop
    // in Save; SaveUnitRow binds it as the key.
    row_.AddField(QStringLiteral("BAQ01"), ftInteger);
    for (const FieldDef& f : kFields)
        row_.AddField(QString::fromLatin1(f.name), f.type, f.size);
    row_.Open();
}

const QStringList& TUnitRecord::Fields() {
    // The list is built once, on first use, from kFields in table order. BAQ01 is never in it.
    static const QStringList fields = [] {
        QStringList names;
        for (const FieldDef& f : kFields)
            names.append(QString::fromLatin1(f.name));
        return names;
    }();
    return fields;
}

QString TUnitRecord::CaptionOf(const QString& field) {
    // This is a linear search. A name not in kFields answers itself.
    for (const FieldDef& f : kFields)
        if (field == QLatin1String(f.name))
            return QString::fromUtf8(f.caption);
    return field;
}

QString TUnitRecord::Text(const QString& field) const {
    return row_.FieldByName(field).AsString().trimmed();
}

void TUnitRecord::Set(const QString& field, const QVariant& value) {
    // A posted row from "Modify" must be put into edit state before a change. A row still being
    // appended is already editing, so it is left as it is.
    if (!row_.Editing())
        row_.Edit();
    row_.FieldByName(field).SetValue(value);
}

void TUnitRecord::Open(const TUnitDialogStart& start) {
    start_ = start;
    RequireCoreDM().OpenScriptFmtToTable(classes_, {}, kClassesScript, false, true, false);
    row_.EmptyTable();
    if (start.Appending()) {
        row_.Append();
        row_.FieldByName(QStringLiteral("BAQ01")).SetAsInteger(-1);
        row_.FieldByName(QStringLiteral("BEC01")).SetAsInteger(start.Owner);
        // A new unit starts out created at the database module's current time and valid until
        // EndOfValidity.
        row_.FieldByName(QStringLiteral("BAQ20")).SetAsDateTime(RequireCoreDM().LocalNow());
        row_.FieldByName(QStringLiteral("BAQ21")).SetAsDateTime(unitrules::EndOfValidity());
        // This returns with the row still unposted in append state. SaveUnitRow posts it later, or
        // done cancels it.
        return;
    }
    TMemTable stored;
    RequireCoreDM().OpenScriptFmtToTable(stored, {start.Id}, kUnitScript, false, true, false);
    // Nothing has been appended yet at this point, so there is nothing to cancel before raising.
    if (stored.IsEmpty())
        throw EQnError(QStringLiteral("合约单位[%1]不存在.").arg(start.Id));
    row_.Append();
    // Only the columns that the stored record also has are copied. Any others keep their empty
    // value.
    for (int i = 0; i < row_.FieldCount(); ++i)
        if (const TMemField* from = stored.FindField(row_.Field(i).FieldName()))
            row_.Field(i).SetValue(from->Value());
    row_.Post();
}

void TUnitRecord::SetName(const QString& text) {
    // The name is trimmed first, so the stored name and both codes come from the same text. For
    // example, "  X  " is stored as "X", with the codes of "X".
    const QString name = text.trimmed();
    QString pinyin;
    QString wubi;
    CommonUtil().InputCode(name, 1, pinyin, false);
    CommonUtil().InputCode(name, 2, wubi, false);
    Set(QStringLiteral("BAQ03"), name);
    Set(QStringLiteral("ABBRP"), pinyin);
    Set(QStringLiteral("ABBRW"), wubi);
}

void TUnitRecord::SetAddress(const QString& address) {
    Set(QStringLiteral("BAQ10"), address);
}

QString TUnitRecord::Prefix() const {
    // This works like the class record: the prefix opened with is used while the class is
    // unchanged, and otherwise the chosen class's code from classes_.
    const int chosen = row_.FieldByName(QStringLiteral("BEC01")).AsInteger();
    if (chosen == start_.Owner)
        return start_.Prefix;
    return TUnitClasses::CodeOf(classes_, chosen);
}

void TUnitRecord::Check() const {
    const QString code = Text(QStringLiteral("BAQ02"));
    // Only an empty code is refused here. A code that is just the prefix goes on to CodeRefusal.
    if (code.isEmpty())
        throw EUnitRefusal(QStringLiteral("BAQ02"), QStringLiteral("编码不能为空."));
    if (const QString refusal = unitrules::CodeRefusal(code, Prefix()); !refusal.isEmpty())
        throw EUnitRefusal(QStringLiteral("BAQ02"), refusal);
    QString taken;
    // The code goes quoted with the unit's own identifier (-1 for a new unit). Any BAQ01 answered
    // means the code is refused.
    RequireCoreDM().QueryScriptValue(kCodeTakenScript, {qn::QuotedStr(code), Id()}, QStringLiteral("BAQ01"),
                                     false, taken);
    if (!taken.isEmpty())
        throw EUnitRefusal(QStringLiteral("BAQ02"), QStringLiteral("编码不能重复"));
    if (Text(QStringLiteral("BAQ03")).isEmpty())
        throw EUnitRefusal(QStringLiteral("BAQ03"), QStringLiteral("名称不能为空."));
    // This walks every dialog row, but FieldRefusal is empty for all rows except the telephones,
    // postcode, mobile and e-mail. So only those rows can fail here, and only when they are not
    // empty.
    for (const QString& field : Fields()) {
        const QString refusal = unitrules::FieldRefusal(field, Text(field));
        if (!refusal.isEmpty())
            throw EUnitRefusal(field, refusal);
    }
    // A validity ending more than a millisecond before the creation is refused. If either date is
    // empty, this check passes.
    if (unitrules::ValidityEndsTooEarly(row_.FieldByName(QStringLiteral("BAQ20")).AsDateTime(),
                                        row_.FieldByName(QStringLiteral("BAQ21")).AsDateTime()))
        throw EUnitRefusal(QStringLiteral("BAQ20"), QStringLiteral("有效日期不能早于创建日期."));
}

void TUnitRecord::Save() {
    SaveUnitRow(row_, QStringLiteral("BAQ01"), QString::fromLatin1(kSave), start_.Appending(),
                [this](qndb::Params& p) {
                    // BEC01 is bound here on its own, because the loop below binds only string and
                    // date columns and skips integers.
                    p.ByName(QStringLiteral("BEC01"))
                        .SetInteger(row_.FieldByName(QStringLiteral("BEC01")).AsInteger());
                    for (const FieldDef& f : kFields) {
                        const QString name = QString::fromLatin1(f.name);
                        if (f.type == ftString)
                            p.ByName(name).SetText(Text(name), f.size);
                        else if (f.type == ftDateTime) {
                            const QDateTime when = row_.FieldByName(name).AsDateTime();
                            // A date that is not set is sent as an empty text.
                            p.ByName(name).SetText(when.isValid() ? when.toString(kDateFormat) : QString());
                        }
                    }
                });
}
