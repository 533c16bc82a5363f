/*
 * Keeps one stay's credit data in a one-row memory table whose fields are all strings: the figures
 * read by Load and the new values the dialog edits. Every edit goes through Set, which posts the
 * row immediately. CreditLeft, DifferenceLeft and GuaranteeLeft keep the derived rows consistent
 * after the clerk leaves a row. Save checks the amounts, compares Before with After, and runs the
 * update procedure only when something differs. Load has to run first, because it sets the patient
 * and visit ids, the category, the settings and the guarantee baseline that the other methods use.
 */
#include "package/features/credit/creditrecord.h"

#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"

#include <QHash>

namespace {

using namespace creditfield;

// The procedure returns the new id through an output variable, and the final select returns it as
// a row. The named parameters are bound in Save.
const char* const kSave =
    "Declare @VBW01 int \r\n"
    "Exec QNpatient_BEP1_Update @VBW01 out,:VAA01, :VAA07 ,:ACF01 ,:BEP05A,:BEP06A,:BEP05B,"
    ":BEP06B,:BCE03 ,:VBW10 , :VBW14 , :BEP07A , :BEP07B\r\n"
    ",:VAA54A , :VAA54B\r\n"
    "select @VBW01 id ";

// The guarantee's extra credit: the amount and the category are bound, never written into the text.
const char* const kExtraCredit = "SELECT dbo.[GetCreditLimit](0 , :VAA54 , :BDP02 , 0 , 0)";

// Figures of the stay shown as they are; amounts in their shortest decimal form.
QString FigureText(const TMemTable& figures, const QString& field) {
    // The figure comes from the query result, not from row_, so a money-typed column keeps its own
    // type here.
    const TMemField& f = figures.FieldByName(field);
    if (f.IsNull())
        return QString();
    // Money values go through ToText, other values through AsString, and a null value becomes an
    // empty text, which Amount reads as 0.
    return f.Value().metaType() == QMetaType::fromType<qn::Money>() ? f.AsMoney().ToText() : f.AsString();
}

// The new rows that hold amounts, and whether theirs may be negative.
const QHash<QString, bool>& AmountRows() {
    // The value tells whether the amount may be negative, and only Difference may be. Fields
    // outside this table, such as the guarantor and the memo, are never amount-checked.
    static const QHash<QString, bool> rows = {
        {NewAlarm, false}, {NewCredit, false}, {Difference, true}, {NewGuarantee, false}, {NewLimit, false}};
    return rows;
}

} // namespace

// Sixteen string fields: Memo holds 255 characters and every other field 64.
TCreditRecord::TCreditRecord() {
    for (const QString& field :
         {MemberCard, MemberBalance, FeeTotal, Alarm, Credit, DepositTotal, Guarantor, Guarantee, Limit,
          NewAlarm, NewCredit, Difference, NewGuarantor, NewGuarantee, NewLimit, Memo})
        row_.AddField(field, ftString, field == Memo ? 255 : 64);
    // One empty row is appended and posted at once, so Text and Set work before Load; every amount
    // then reads as 0.
    row_.Open();
    row_.Append();
    row_.Post();
}

QString TCreditRecord::CaptionOf(const QString& field) {
    static const QHash<QString, QString> captions = {
        {MemberCard, QStringLiteral("会员卡")},     {MemberBalance, QStringLiteral("基本余额")},
        {FeeTotal, QStringLiteral("费用总额")},     {Alarm, QStringLiteral("报警值")},
        {Credit, QStringLiteral("信用额度")},       {DepositTotal, QStringLiteral("押金总额")},
        {Guarantor, QStringLiteral("担保人")},      {Guarantee, QStringLiteral("担保额度")},
        {Limit, QStringLiteral("限制费用总额")},    {NewAlarm, QStringLiteral("报警值")},
        {NewCredit, QStringLiteral("信用额度")},    {Difference, QStringLiteral("差额")},
        {NewGuarantor, QStringLiteral("担保人")},   {NewGuarantee, QStringLiteral("担保额度")},
        {NewLimit, QStringLiteral("限制费用总额")}, {Memo, QStringLiteral("备注")}};
    // A field without a caption is shown under its own field name.
    return captions.value(field, field);
}

QString TCreditRecord::Text(const QString& field) const {
    return row_.FieldByName(field).AsString().trimmed();
}

void TCreditRecord::Set(const QString& field, const QString& text) {
    // Edit is called only when the row is not already being edited. The Post after each value
    // commits it, so the next read sees it.
    if (!row_.Editing())
        row_.Edit();
    row_.FieldByName(field).SetAsString(text);
    row_.Post();
}

void TCreditRecord::CheckAmount(const QString& field, const QString& text) {
    // A field without an entry in AmountRows passes unchecked.
    const auto row = AmountRows().constFind(field);
    if (row == AmountRows().constEnd())
        return;
    const QString refusal = CreditAmountRefusal(text, CaptionOf(field), *row);
    if (!refusal.isEmpty())
        throw EQnError(refusal);
}

void TCreditRecord::CheckAmounts() const {
    for (const QString& field : {NewAlarm, NewCredit, Difference, NewGuarantee, NewLimit})
        CheckAmount(field, Text(field));
}

bool TCreditRecord::Load(int patientId, int visitId) {
    // The ids are kept even when the stay is not found, and Save uses them later.
    patientId_ = patientId;
    visitId_ = visitId;
    TMemTable figures;
    RequireCoreDM().OpenScriptFmtToTable(figures, {patientId, visitId}, 4199, false, true, false);
    // Settings are read before the emptiness check, so they are current even when no stay is
    // found.
    ReadSettings();
    // When no stay is found, row_ and the category fields keep what they held before.
    if (figures.IsEmpty())
        return false;
    bdp07_ = figures.FieldByName(QStringLiteral("BDP07")).AsInteger();
    bdp02_ = figures.FieldByName(QStringLiteral("BDP02")).AsString().trimmed();
    row_.Edit();
    for (const QString& field :
         {MemberCard, MemberBalance, FeeTotal, Alarm, Credit, DepositTotal, Guarantor, Guarantee, Limit})
        row_.FieldByName(field).SetAsString(FigureText(figures, field));
    // Each new value starts as a copy of its old figure, the difference starts at 0 and the memo
    // is cleared, so an untouched dialog makes Changed false.
    const std::pair<QString, QString> starts[] = {{NewAlarm, Alarm},
                                                  {NewCredit, Credit},
                                                  {NewGuarantor, Guarantor},
                                                  {NewGuarantee, Guarantee},
                                                  {NewLimit, Limit}};
    for (const auto& [to, from] : starts)
        row_.FieldByName(to).SetAsString(row_.FieldByName(from).AsString());
    row_.FieldByName(Difference).SetAsString(QStringLiteral("0"));
    row_.FieldByName(Memo).SetAsString(QString());
    row_.Post();
    // The loaded guarantee is the baseline, so leaving the guarantee row unchanged runs no
    // extra-credit query.
    handledGuarantee_ = Amount(Guarantee);
    return true;
}

void TCreditRecord::ReadSettings() {
    TMemTable coefficient;
    // A missing table, a missing Value field or an unparsable text leaves the coefficient at 1.
    RequireCoreDM().LoadUserParameters(coefficient, 100, 104004, kCoefficientParam);
    const TMemField* value = coefficient.FindField(QStringLiteral("Value"));
    const std::optional<qn::Money> parsed =
        coefficient.IsEmpty() || !value ? std::nullopt : qn::Money::Parse(value->AsString());
    settings_.Coefficient = parsed.value_or(qn::Money::FromInteger(1));
    // The check is on only when the stored text, trimmed, is exactly "1". The 1 passed in is the
    // value used when nothing is stored.
    settings_.CheckGuarantor =
        QnApplication().ReadUserParameter(100, 104004, kGuarantorCheckParam, 1).trimmed() ==
        QLatin1String("1");
}

void TCreditRecord::CreditLeft() {
    // Example: Credit 1000 and NewCredit 1500 give Difference 500. A NewCredit of 800 gives -300.
    Set(Difference, (Amount(NewCredit) - Amount(Credit)).ToText());
}

void TCreditRecord::DifferenceLeft() {
    // Example: Credit 1000 with Difference -300 gives NewCredit 700. With Difference -1200 the
    // result is -200, the call raises, and NewCredit keeps its value.
    const qn::Money credit = Amount(Credit) + Amount(Difference);
    if (credit < qn::Money())
        throw EQnError(QStringLiteral("信用额度不能小于0."));
    Set(NewCredit, credit.ToText());
}

void TCreditRecord::GuaranteeLeft() {
    const QString typed = Text(NewGuarantee);
    // Nothing happens when the guarantee row is empty or when there is no new guarantor.
    if (typed.isEmpty() || !GuaranteeEditable())
        return;
    const qn::Money amount = Amount(NewGuarantee);
    // The typed text is rewritten through ToFixed(4) before the comparison, even when the amount
    // has not changed.
    Set(NewGuarantee, amount.ToFixed(4));
    // An unchanged amount skips the query, so a NewCredit edited since the last lookup is not
    // overwritten.
    if (amount == handledGuarantee_)
        return;
    handledGuarantee_ = amount;
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QString::fromLatin1(kExtraCredit));
    query->Parameters().ByName(QStringLiteral("VAA54")).SetMoney(amount);
    query->Parameters().ByName(QStringLiteral("BDP02")).SetText(bdp02_);
    dm.ExecQuery(*query, true, 0, QString(), false, false, false);
    const qndb::RowSet& rows = query->Rows();
    // An empty result gives a null QVariant, whose text does not parse, so the extra credit is 0.
    const QVariant value = rows.IsEmpty() ? QVariant() : rows.Value(0, 0);
    const qn::Money extra = value.metaType() == QMetaType::fromType<qn::Money>()
                                ? value.value<qn::Money>()
                                : qn::Money::Parse(value.toString()).value_or(qn::Money());
    // The new limit is built from the old Credit, not from the typed NewCredit. Example: Credit
    // 1000 plus extra credit 300 gives NewCredit 1300, and CreditLeft then sets Difference to 300.
    Set(NewCredit, (Amount(Credit) + extra).ToText());
    CreditLeft();
}

bool TCreditRecord::TakeGuarantor(int employeeId, const QString& name) {
    // With the check on, the employee's code is looked up and CheckUser has to accept it.
    // Otherwise the guarantor row stays as it was and false is returned.
    if (settings_.CheckGuarantor) {
        QString code;
        RequireCoreDM().QueryScriptValue(16733, {employeeId}, QStringLiteral("code"), false, code);
        if (!QnApplication().CheckUser(code.trimmed(), true, false))
            return false;
    }
    SetGuarantor(name);
    return true;
}

void TCreditRecord::SetGuarantor(const QString& name) {
    Set(NewGuarantor, name.trimmed());
}

bool TCreditRecord::AsksCoefficient() const {
    // Uses the category rule and deposit total from Load, the coefficient from ReadSettings and
    // the edited NewCredit.
    return CreditAsksCoefficient(bdp07_, Amount(DepositTotal), settings_.Coefficient, Amount(NewCredit));
}

TCreditValues TCreditRecord::Before() const {
    // Before reads the old figures and After reads the new rows. Both go through Amount, so an
    // empty text counts as 0.
    return {Amount(Alarm), Amount(Credit), Text(Guarantor), Amount(Limit), Amount(Guarantee)};
}

TCreditValues TCreditRecord::After() const {
    return {Amount(NewAlarm), Amount(NewCredit), Text(NewGuarantor), Amount(NewLimit), Amount(NewGuarantee)};
}

bool TCreditRecord::Save() {
    // A refused amount raises before any comparison, so an invalid text can never be saved.
    CheckAmounts();
    // When nothing differs, no query runs and false is returned. This includes a change to the
    // memo alone.
    if (!Changed())
        return false;
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QString::fromLatin1(kSave));
    qndb::Params& p = query->Parameters();
    const TCreditValues before = Before();
    const TCreditValues after = After();
    p.ByName(QStringLiteral("VAA01")).SetInteger(patientId_);
    p.ByName(QStringLiteral("VAA07")).SetInteger(visitId_);
    p.ByName(QStringLiteral("ACF01")).SetInteger(2);
    p.ByName(QStringLiteral("BEP05A")).SetMoney(before.Alarm);
    p.ByName(QStringLiteral("BEP06A")).SetMoney(before.Credit);
    p.ByName(QStringLiteral("BEP05B")).SetMoney(after.Alarm);
    p.ByName(QStringLiteral("BEP06B")).SetMoney(after.Credit);
    // The texts are cut to the same lengths that are passed as parameter sizes: 20 characters for
    // the names and 255 for the memo.
    p.ByName(QStringLiteral("BCE03")).SetText(QNUserInfo::EmpName().left(20), 20);
    p.ByName(QStringLiteral("VBW10")).SetText(after.Guarantor.left(20), 20);
    p.ByName(QStringLiteral("VBW14")).SetText(Text(Memo).left(255), 255);
    p.ByName(QStringLiteral("BEP07A")).SetMoney(before.Limit);
    p.ByName(QStringLiteral("BEP07B")).SetMoney(after.Limit);
    p.ByName(QStringLiteral("VAA54A")).SetMoney(before.Guarantee);
    p.ByName(QStringLiteral("VAA54B")).SetMoney(after.Guarantee);
    dm.ExecQuery(*query, true, 14, QString(), true, true, false);
    return true;
}
