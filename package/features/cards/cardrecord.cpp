/*
 * Keeps the card dialog's texts in a one-row table of string fields and drives the dialog's modes
 * over it. Start records the patient, visit and card kind, reads the default charge, and then
 * fills a new issue or loads the patient's card. Check and Save act on whatever Set and the take
 * methods have written. Save runs one stored procedure per mode through the core data module; view
 * mode saves nothing.
 */
#include "package/features/cards/cardrecord.h"

#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"
#include "package/features/cards/cardfee.h"

#include <QDateTime>

namespace {

using namespace cardfield;

const char* const kEntry = "Exec QNPatient_Card_Entry :CardNo,:CardZh,:Password,:FAB03,:VAA01,\r\n"
                           ":VAA07,:BDN01,:BBY01,:BBY25,:BCK01A,:BCK01B,:ACF01,:BCE01,:BCE02,\r\n"
                           ":BCE03,:AType";
const char* const kBack = "Exec QNPatient_Card_Back :VAA01,:CardNo ";
const int kCardScript = 1446;

QString TimeText(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Eleven string fields of 64 characters, opened with one posted row, so Text and Set always find a
// row.
TCardRecord::TCardRecord() {
    for (const QString& field :
         {Bill, Name, Sex, Amount, Charge, Way, CardNo, Password, PasswordAgain, Issuer, IssuedAt})
        row_.AddField(field, ftString, 64);
    row_.Open();
    row_.Append();
    row_.Post();
}

// An unknown field is its own caption.
QString TCardRecord::CaptionOf(const QString& field) {
    static const QHash<QString, QString> captions = {{Bill, QStringLiteral("单据号")},
                                                     {Name, QStringLiteral("姓名")},
                                                     {Sex, QStringLiteral("性别")},
                                                     {Amount, QStringLiteral("金额")},
                                                     {Charge, QStringLiteral("收费")},
                                                     {Way, QStringLiteral("方式")},
                                                     {CardNo, QStringLiteral("卡号")},
                                                     {Password, QStringLiteral("密码")},
                                                     {PasswordAgain, QStringLiteral("验证密码")},
                                                     {Issuer, QStringLiteral("发卡人")},
                                                     {IssuedAt, QStringLiteral("发卡时间")}};
    return captions.value(field, field);
}

QList<std::pair<int, QString>> TCardRecord::Ways(TCardMode mode) {
    return {mode == TCardMode::Return ? std::pair<int, QString>{cwBack, QStringLiteral("退卡")}
                                      : std::pair<int, QString>{cwIssue, QStringLiteral("发卡")},
            {cwReplace, QStringLiteral("补卡")},
            {cwChange, QStringLiteral("换卡")}};
}

QString TCardRecord::Text(const QString& field) const {
    return row_.FieldByName(field).AsString();
}

// Each write is posted at once, so the row never stays in edit between calls.
void TCardRecord::Set(const QString& field, const QString& text) {
    if (!row_.Editing())
        row_.Edit();
    row_.FieldByName(field).SetAsString(text);
    row_.Post();
}

void TCardRecord::Start(TCardMode mode, int patientId, int visitId, int cardKind, int programId) {
    mode_ = mode;
    patientId_ = patientId;
    visitId_ = visitId;
    cardKind_ = cardKind;
    // Read before the switch, because issue mode picks its charge from it.
    ReadDefaultCharge(programId);
    switch (mode) {
    case TCardMode::Issue:
        Set(Way, QString::number(cwIssue));
        Set(IssuedAt, TimeText(QDateTime::currentDateTime()));
        Set(Charge, defaultCharge_ == 1 ? OnAccount : Cash);
        ReadFee();
        Set(Issuer, QNUserInfo::EmpName());
        break;
    case TCardMode::Return:
        // The loaded way is replaced by 退卡 (4), so the way row shows the return.
        LoadCard();
        Set(Way, QString::number(cwBack));
        break;
    case TCardMode::View:
        LoadCard();
        break;
    }
}

// Gives 1 only when there is a row, it has a Value field, and that value trimmed is exactly
// "True"; any other text, a change of case included, gives 0.
void TCardRecord::ReadDefaultCharge(int programId) {
    TMemTable parameter;
    RequireCoreDM().LoadUserParameters(parameter, 100, programId, kChargeParam);
    const TMemField* value = parameter.FindField(QStringLiteral("Value"));
    if (!parameter.IsEmpty())
        parameter.First();
    defaultCharge_ = !parameter.IsEmpty() && value && value->AsString().trimmed() == u"True" ? 1 : 0;
}

void TCardRecord::ReadFee() {
    const TCardFee fee = ReadCardFee();
    feeItem_ = fee.FeeItem;
    Set(Amount, fee.Price.ToFixed(2));
}

// When the patient has no card row, nothing changes and cardRecord_ keeps its value, which is 0
// for a fresh record.
void TCardRecord::LoadCard() {
    TMemTable card;
    RequireCoreDM().OpenScriptFmtToTable(card, {patientId_}, kCardScript, true, true, false);
    if (card.IsEmpty())
        return;
    card.First();
    const auto text = [&](const QString& field) { return card.FieldByName(field).AsString(); };
    cardRecord_ = card.FieldByName(QStringLiteral("VBR01")).AsInteger();
    Set(Bill, text(Bill));
    Set(Name, text(Name));
    Set(Sex, text(Sex));
    Set(Amount, card.FieldByName(Amount).AsMoney().ToFixed(2));
    Set(CardNo, text(CardNo));
    Set(Way, text(QStringLiteral("VBR06")));
    // A VAK01 of zero or less shows the fee as on account; a positive one shows it as cash.
    Set(Charge, card.FieldByName(QStringLiteral("VAK01")).AsInteger() <= 0 ? OnAccount : Cash);
    // The password is kept as a hash only: nothing of it comes back into the dialog.
    Set(Password, QString());
    Set(PasswordAgain, QString());
    Set(Issuer, text(Issuer));
    const QDateTime issued = card.FieldByName(IssuedAt).AsDateTime();
    // A time that does not read as a date and time is shown as the stored text.
    Set(IssuedAt, issued.isValid() ? TimeText(issued) : text(IssuedAt));
}

void TCardRecord::TakePatient(int patientId, const QString& name, const QString& sex) {
    patientId_ = patientId;
    Set(Name, name);
    Set(Sex, sex);
}

// A change sets the amount to 0.00 but keeps feeItem_. Any other way reads the fee again, both
// item and price.
void TCardRecord::WayChanged() {
    if (Text(Way).toInt() == cwChange)
        Set(Amount, qn::Money().ToFixed(2));
    else
        ReadFee();
}

std::optional<TCardRefusal> TCardRecord::Check() const {
    if (patientId_ == 0)
        return TCardRefusal{Name, QStringLiteral("病人不能为空.")};
    if (Text(CardNo).trimmed().isEmpty())
        return TCardRefusal{CardNo, QStringLiteral("卡号不能为空.")};
    // The passwords are compared exactly as typed, so two empty passwords pass.
    if (Text(Password) != Text(PasswordAgain))
        return TCardRefusal{Password, QStringLiteral("两次输入密码不相同，请检查.")};
    return std::nullopt;
}

void TCardRecord::Save() {
    if (mode_ == TCardMode::Issue)
        EnterCard();
    else if (mode_ == TCardMode::Return)
        ReturnCard();
}

// The trimmed card number goes out as CardNo, CardZh and FAB03, and both department parameters
// carry the user's department. An empty amount is sent as 0.00, and AType is 1 only when the
// charge reads 记帐.
void TCardRecord::EnterCard() {
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QString::fromLatin1(kEntry));
    qndb::Params& p = query->Parameters();
    const QString cardNo = Text(CardNo).trimmed();
    p.ByName(QStringLiteral("CardNo")).SetText(cardNo);
    p.ByName(QStringLiteral("CardZh")).SetText(cardNo);
    p.ByName(QStringLiteral("Password")).SetText(Text(Password));
    p.ByName(QStringLiteral("FAB03")).SetText(cardNo);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patientId_);
    p.ByName(QStringLiteral("VAA07")).SetInteger(visitId_);
    p.ByName(QStringLiteral("BDN01")).SetText(QString());
    p.ByName(QStringLiteral("BBY01")).SetInteger(feeItem_);
    const QString amount = Text(Amount).trimmed();
    p.ByName(QStringLiteral("BBY25")).SetText(amount.isEmpty() ? QStringLiteral("0.00") : amount);
    p.ByName(QStringLiteral("BCK01A")).SetInteger(QNUserInfo::DeptId());
    p.ByName(QStringLiteral("BCK01B")).SetInteger(QNUserInfo::DeptId());
    p.ByName(QStringLiteral("ACF01")).SetInteger(cardKind_);
    p.ByName(QStringLiteral("BCE01")).SetInteger(QNUserInfo::EmpId());
    p.ByName(QStringLiteral("BCE02")).SetText(QNUserInfo::EmpNo());
    p.ByName(QStringLiteral("BCE03")).SetText(QNUserInfo::EmpName());
    p.ByName(QStringLiteral("AType")).SetInteger(Text(Charge) == OnAccount ? 1 : 0);
    dm.ExecQuery(*query, false, 0, QString(), true, true, false);
}

void TCardRecord::ReturnCard() {
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QString::fromLatin1(kBack));
    query->Parameters().ByName(QStringLiteral("VAA01")).SetInteger(patientId_);
    // The CardNo parameter carries the card record id read by LoadCard, not the typed number. On a
    // fresh record it is still 0 if LoadCard found no row.
    query->Parameters().ByName(QStringLiteral("CardNo")).SetInteger(cardRecord_);
    dm.ExecQuery(*query, false, 0, QString(), true, true, false);
}
