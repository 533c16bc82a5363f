/*
 * Keeps one stay's guarantees for the guarantee window. Open stores the patient and visit ids,
 * clears the input row and fills the list from script 979. Edit copies one stored row into the
 * input. Save and Delete each run one stored procedure, then reload the list. Open must run before
 * Reload, Save or Delete, since all three use its ids. Check is the first step of Save, so refused
 * input raises before any database call.
 */
#include "package/features/guarantees/guarantees.h"

#include "package/core/qnuserinfo.h"
#include "package/db/commonutil.h"
#include "package/db/coredm.h"
#include "package/features/guarantees/guaranteerefusal.h"
#include "package/features/guarantees/guaranteerules.h"

namespace {

const char* const kSave = "Exec QNPatient_VBN1_Save :VBN01, :VAA01, :VAA07, :VBN04, :VBN05, :VBN06, :VBN07, "
                          ":BCK02, :BCK03, :VBN10, :VBN11";
const char* const kDelete = "Exec QNPatient_VBN1_Delete :VBN01";

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Reads a column as money whether it came back typed as qn::Money or as text. Text that does not
// parse counts as zero, so a bad value adds nothing to Total.
qn::Money MoneyOf(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<qn::Money>()
               ? value.value<qn::Money>()
               : qn::Money::Parse(value.toString()).value_or(qn::Money());
}

} // namespace

TGuarantees::TGuarantees() = default;

void TGuarantees::Open(int patientId, int visitId) {
    patientId_ = patientId;
    visitId_ = visitId;
    NewInput();
    Reload();
}

void TGuarantees::Reload() {
    RequireCoreDM().OpenScriptFmtToTable(list_, {patientId_, visitId_}, kListScript, false, true, false);
}

void TGuarantees::NewInput() {
    input_ = {};
}

void TGuarantees::Edit(int guaranteeId) {
    TMemTable row;
    RequireCoreDM().OpenScriptFmtToTable(row, {guaranteeId}, kRowScript, false, true, false);
    if (row.IsEmpty())
        throw EQnError(QStringLiteral("担保记录[%1]不存在.").arg(guaranteeId));
    const qn::Money amount = MoneyOf(row.FieldByName(QStringLiteral("VBN05")).Value());
    input_.Id = guaranteeId;
    input_.Guarantor = row.FieldByName(QStringLiteral("VBN04")).AsString();
    // The Unlimited flag comes from the amount itself, while AmountText keeps the stored figure as
    // text.
    input_.Unlimited = guaranteerules::IsUnlimited(amount);
    input_.AmountText = amount.ToText();
    input_.Temporary = row.FieldByName(QStringLiteral("VBN06")).AsInteger() == 1;
    input_.Expiry = row.FieldByName(QStringLiteral("VBN11")).AsDateTime();
}

void TGuarantees::SetUnlimited(bool unlimited) {
    input_.Unlimited = unlimited;
    // Ticking the box writes the unlimited figure so the text box shows what will be stored.
    // Clearing it puts 0 rather than the former amount.
    input_.AmountText = unlimited ? guaranteerules::UnlimitedAmount().ToText() : QStringLiteral("0");
    if (unlimited)
        input_.Temporary = false;
}

void TGuarantees::Check() const {
    if (const QString refusal = guaranteerules::GuarantorRefusal(input_.Guarantor); !refusal.isEmpty())
        throw EGuaranteeRefusal(QStringLiteral("VBN04"), refusal);
    if (const QString refusal = guaranteerules::AmountRefusal(input_.AmountText, input_.Unlimited);
        !refusal.isEmpty())
        throw EGuaranteeRefusal(QStringLiteral("VBN05"), refusal);
}

void TGuarantees::Save() {
    Check();
    TCoreDM& dm = RequireCoreDM();
    int id = input_.Id;
    // An id of 0 or less means a new guarantee, which draws its VBN01 from the VBN1 sequence
    // before the save. An existing guarantee is saved under its own id.
    if (id <= 0) {
        std::unique_ptr<qndb::Query> sequence = dm.NewQuery(true);
        id = CommonUtil().NextSequenceValue(*sequence, QStringLiteral("VBN1"), QStringLiteral("VBN01"));
    }
    const qn::Money amount = input_.Unlimited ? guaranteerules::UnlimitedAmount()
                                              : *guaranteerules::ParseAmount(input_.AmountText);
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QString::fromLatin1(kSave));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("VBN01")).SetInteger(id);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patientId_);
    p.ByName(QStringLiteral("VAA07")).SetInteger(visitId_);
    p.ByName(QStringLiteral("VBN04")).SetText(input_.Guarantor.trimmed());
    p.ByName(QStringLiteral("VBN05")).SetMoney(amount);
    // A guarantee without limit is stored as not temporary, even when the Temporary flag was left
    // on.
    p.ByName(QStringLiteral("VBN06")).SetInteger(input_.Temporary && !input_.Unlimited ? 1 : 0);
    p.ByName(QStringLiteral("VBN07"))
        .SetInteger(dm.NewRecordId(QStringLiteral("VBN1"), QStringLiteral("VBN07"), {}));
    p.ByName(QStringLiteral("BCK02")).SetText(QNUserInfo::EmpNo());
    p.ByName(QStringLiteral("BCK03")).SetText(QNUserInfo::EmpName());
    p.ByName(QStringLiteral("VBN10")).SetText(dm.LocalNow().toString(kDateFormat));
    p.ByName(QStringLiteral("VBN11"))
        .SetText(input_.Expiry.isValid() ? input_.Expiry.toString(kDateFormat) : QString());
    dm.ExecQuery(*query, false, 14, QString(), true, true, false);
    NewInput();
    Reload();
}

void TGuarantees::Delete(int guaranteeId) {
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QString::fromLatin1(kDelete));
    query->Parameters().ByName(QStringLiteral("VBN01")).SetInteger(guaranteeId);
    dm.ExecQuery(*query, false, 14, QString(), true, true, false);
    // Deleting the guarantee held in the input row also clears that row, so the input no longer
    // refers to a removed guarantee.
    if (input_.Id == guaranteeId)
        NewInput();
    Reload();
}

qn::Money TGuarantees::Total() const {
    // Without a VBN05 column the loop does not run and the total is zero. Otherwise every row's
    // amount goes through MoneyOf, e.g. rows of 500.00 and 1000.00 give 1500.00.
    const TMemField* amount = list_.FindField(QStringLiteral("VBN05"));
    qn::Money total;
    for (int row = 0; amount && row < list_.RowCount(); ++row)
        total += MoneyOf(list_.RowValue(row, amount->Index()));
    return total;
}

int TGuarantees::CurrentId() const {
    // Reads the list table's current row, so Modify and Delete act on that row; 0 when the list is
    // empty.
    if (list_.IsEmpty())
        return 0;
    return list_.FieldByName(QStringLiteral("VBN01")).AsInteger();
}
