/*
 * Drives one inpatient deposit from loading to booking. Create reads the desk's settings, banks
 * and methods once, and LoadForMode or the patient calls fill the record, account, deposit list
 * and bill tables. Save validates the typed entry, copies it into the record row and books it
 * through the stored procedure in one query. The terminal transaction id, member spend id and
 * paying rows are shared state that patient changes and each successful save clear. Collect wraps
 * Save with the receipt and message, catching their failures so the saved deposit stands.
 */
#include "package/features/deposits/prepaybill.h"

#include "common/paramtext.h"
#include "package/core/mqserviceadapter.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"
#include "package/db/reportquery.h"
#include "package/features/deposits/qninvoice.h"
#include "package/features/deposits/terminalpayment.h"

namespace {

// The procedure writes the new deposit's key into @VBL01, and the trailing Select returns it as
// PriKey for Save to read.
const char* const kSave =
    "Declare @VBL01 int \r\n"
    "Exec QNPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,:VBL05,:VAA01,:VAA07,\r\n"
    ":BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,:BCE01,:BCE02,\r\n"
    ":BCE03,:FAA01 , :FAF01 , :VBU01 , :MemberXml \r\n"
    "Select @VBL01 as PriKey ";

// Reads the field of the current row; an absent column or an empty table gives an empty string.
QString Text(const TMemTable& table, const char* field) {
    const TMemField* found = table.FindField(QString::fromLatin1(field));
    return found && !table.IsEmpty() ? found->AsString() : QString();
}

} // namespace

QString deposits::Parameter(int programId, int no, const QString& def) {
    // The stored value is trimmed, so a blank one falls back to def.
    const QString value = QnApplication().ReadUserParameter(ProductId, programId, no, 1).trimmed();
    return value.isEmpty() ? def : value;
}

// DefBBP02 becomes the host's default method, and IsPrint becomes the print mode that ApplyParams
// later puts into the settings.
TPrepayBillParams TPrepayBillParams::FromText(const QString& text) {
    const qn::TParamText lines(text);
    TPrepayBillParams p;
    p.PatientId = lines.Int(QStringLiteral("VAA01"), 0);
    p.VisitId = lines.Int(QStringLiteral("VAA07"), 0);
    p.WorkFrom = lines.Int(QStringLiteral("WorkFrom"), 1);
    p.DefaultMethod = lines.Text(QStringLiteral("DefBBP02"));
    p.ForbidPayments = lines.Int(QStringLiteral("ForbidPayMents"), 0);
    p.PrintMode = lines.Int(QStringLiteral("IsPrint"), 0);
    return p;
}

TPrepayBill::TPrepayBill() = default;

void TPrepayBill::Create(int empId, bool terminalAvailable) {
    using deposits::ModuleId;
    using deposits::Parameter;
    TCoreDM& dm = RequireCoreDM();
    settings_.SharedBatches = Parameter(101001, 50) == QLatin1String("1");
    dm.OpenScriptToTable(banks_, 904, false, true, false);
    methods_.Load(empId, terminalAvailable);
    TMemTable user;
    dm.LoadUserParameters(user, 9999, 9999, 9);
    settings_.CheckTypedReceipt = Text(user, "Value") == QLatin1String("1");
    settings_.FocusNameAfterSave = Parameter(ModuleId, 115, QStringLiteral("1")) != QLatin1String("0");
    bool ok = false;
    // A non-numeric parameter 104 leaves the mode at -10, which neither prints nor asks in Collect
    // and demands no receipt number in Validate, since it is not above 0.
    const int mode = Parameter(ModuleId, 104).toInt(&ok);
    settings_.ReceiptPrintMode = ok ? mode : -10;
    settings_.AutoTerminal = Parameter(ModuleId, 127) == QLatin1String("1");
    settings_.AutoClear = Parameter(ModuleId, 124) == QLatin1String("1");
    // ClearPatient starts from the stored setting; Append mode in LoadForMode then drops the
    // patient when it is set.
    ClearPatient = settings_.AutoClear;
    settings_.RefundMethodLock = Parameter(ModuleId, 125, QStringLiteral("0")) != QLatin1String("0");
    settings_.RefundCardAsCash = Parameter(ModuleId, 136) == QLatin1String("1");
    settings_.RefundPassword = Parameter(ModuleId, 128) == QLatin1String("1");
    const std::optional<qn::Money> ceiling = qn::Money::Parse(Parameter(ModuleId, 150));
    // A ceiling that does not parse, or is zero or less, leaves Ceiling unset, so Validate applies
    // no upper limit.
    if (ceiling && *ceiling > qn::Money())
        settings_.Ceiling = ceiling;
}

void TPrepayBill::ApplyParams(const TPrepayBillParams& params) {
    PatientId = params.PatientId;
    VisitId = params.VisitId;
    WorkFrom = params.WorkFrom;
    DefaultMethod = params.DefaultMethod;
    ForbidPayments = params.ForbidPayments;
    // This overrides the print mode Create read, so ApplyParams has to run after Create for the
    // host's value to hold.
    settings_.ReceiptPrintMode = params.PrintMode;
    // Host calls always run in Transfer mode, where LoadForMode adds a new row and loads the
    // deposit list.
    BillMode = QStringLiteral("Transfer");
}

void TPrepayBill::SetRecord(const char* field, const QVariant& value) {
    // The row enters edit state on first use, so a run of SetRecord calls shares one edit until
    // Post.
    if (!record_.Editing())
        record_.Edit();
    record_.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

void TPrepayBill::NewRecord() {
    record_.Append();
    SetRecord("VBL18", RequireCoreDM().ServerNow());
    SetRecord("VBL13", QVariant());
}

void TPrepayBill::LoadAccount() {
    TCoreDM& dm = RequireCoreDM();
    const QString sql =
        dm.GetScript(914) +
        QStringLiteral(" and a.VAA01=%1 and a.VAE01 =%2 Order by a.VAE11 Desc ").arg(PatientId).arg(VisitId);
    // The filter is appended to the script text, and rows are ordered by VAE11 descending, so with
    // several rows the latest sorts first.
    dm.OpenSqlToTable(account_, sql, false, true, false);
}

void TPrepayBill::LoadList() {
    RequireCoreDM().OpenScriptFmtToTable(list_, {PatientId, VisitId, 1}, 906, false, true, false);
}

void TPrepayBill::LoadBills() {
    RequireCoreDM().OpenScriptFmtToTable(bills_, {PatientId, VisitId}, 1010, false, true, false);
}

QString TPrepayBill::PatientName() const {
    return Text(account_, "VAA05");
}

QString TPrepayBill::InpatientNumber() const {
    return Text(account_, "VAA04");
}

void TPrepayBill::LoadForMode() {
    TCoreDM& dm = RequireCoreDM();
    TerminalTransId = 0;
    // Every mode starts from this open of the record with keys -1, -1 and 0; Modify and BackFee
    // open it again with the patient's keys.
    dm.OpenScriptFmtToTable(record_, {-1, -1, 0}, 906, false, true, false);
    // Modify and BackFee take the patient and visit from the stored deposit RecordId; an unknown
    // id raises before anything else loads.
    const auto fromRecord = [&] {
        TMemTable one;
        dm.OpenScriptFmtToTable(one, {RecordId}, 920, false, true, false);
        if (one.IsEmpty())
            throw EQnError(QStringLiteral("预交款记录[%1]不存在.").arg(RecordId));
        PatientId = one.FieldByName(QStringLiteral("VAA01")).AsInteger();
        VisitId = one.FieldByName(QStringLiteral("VAA07")).AsInteger();
    };
    if (BillMode == QLatin1String("Append")) {
        // With the clear option set, the new deposit starts with no patient (-10), which Validate
        // refuses until one is picked.
        if (ClearPatient)
            PatientId = VisitId = -10;
        LoadAccount();
        NewRecord();
        SetMethod(DefaultMethodName());
    } else if (BillMode == QLatin1String("Modify")) {
        fromRecord();
        LoadAccount();
        dm.OpenScriptFmtToTable(record_, {PatientId, VisitId, 1}, 906, false, true, false);
        record_.Locate(QStringLiteral("VBL01"), RecordId);
    } else if (BillMode == QLatin1String("Transfer")) {
        LoadAccount();
        NewRecord();
        SetMethod(DefaultMethodName());
        LoadList();
    } else if (BillMode == QLatin1String("BackFee")) {
        fromRecord();
        LoadAccount();
        LoadList();
        dm.OpenScriptFmtToTable(record_, {PatientId, VisitId, 1}, 906, false, true, false);
        record_.Locate(QStringLiteral("VBL01"), RecordId);
        list_.Locate(QStringLiteral("VBL01"), RecordId);
    } else {
        // "Append " after a continuous refund: the patient stays, the record is renewed.
        NewRecord();
        SetMethod(DefaultMethodName());
    }
    LoadBills();
}

// Both transaction ids and the paying rows are cleared before the record is renewed, so nothing
// taken for the abandoned deposit is sent with the next save.
void TPrepayBill::NewEntry() {
    TerminalTransId = 0;
    MemberSpendId = 0;
    payForAnother_.Clear();
    RequireCoreDM().OpenScriptFmtToTable(record_, {-1, -1, 0}, 906, false, true, false);
    NewRecord();
    SetMethod(DefaultMethodName());
    LoadAccount();
    LoadList();
    LoadBills();
}

void TPrepayBill::ForgetPatient() {
    if (PatientId == -10 && VisitId == -10)
        return;
    PatientId = VisitId = -10;
    TerminalTransId = 0;
    MemberSpendId = 0;
    payForAnother_.Clear();
    LoadAccount();
    LoadList();
    LoadBills();
}

void TPrepayBill::PickPatient(int patientId, int visitId) {
    PatientId = patientId;
    VisitId = visitId;
    TerminalTransId = 0;
    MemberSpendId = 0;
    payForAnother_.Clear();
    LoadAccount();
    LoadList();
    // Only a non-empty record row gets the new entry time.
    if (record_.Active() && !record_.IsEmpty())
        SetRecord("VBL18", RequireCoreDM().ServerNow());
    LoadBills();
}

bool TPrepayBill::SetMethod(const QString& name) {
    // A name the method table does not know is refused before the record is touched.
    if (name.isEmpty() || methods_.KindOf(name).isEmpty())
        return false;
    // With no row to write to, the method is still accepted but not recorded.
    if (record_.Active() && (record_.Editing() || !record_.IsEmpty())) {
        SetRecord("VBL14", name);
        SetRecord("VBL15", methods_.KindOf(name));
    }
    return true;
}

std::optional<qn::Money> TPrepayBill::ParseAmount(const QString& text) {
    const QString t = text.trimmed();
    const int point = t.indexOf(u'.');
    // Rejects empty text, a lone point and more than four decimals: "12.34567" has five digits
    // after the point and fails, "12.3456" passes.
    if (t.isEmpty() || t == QLatin1String(".") || (point >= 0 && t.size() - point - 1 > 4))
        return std::nullopt;
    // Signs, spaces and commas fail here; a second point passes this loop and is left to
    // Money::Parse.
    for (const QChar c : t)
        if (!c.isDigit() && c != u'.')
            return std::nullopt;
    const std::optional<qn::Money> amount = qn::Money::Parse(t);
    // Zero and anything Parse rejects give no amount, so Validate reports the amount as missing.
    if (!amount || *amount <= qn::Money())
        return std::nullopt;
    return amount;
}

std::optional<TBillRefusal> TPrepayBill::Validate(const TBillEntry& entry) const {
    // A receipt number is demanded only while receipt numbers are in use (mode above 0) and the
    // refund toggle is up.
    if (entry.ReceiptNo.trimmed().isEmpty() && settings_.ReceiptPrintMode > 0 && !entry.Refunding)
        return TBillRefusal{QStringLiteral("VBL03"), QStringLiteral("票据号不能为空.")};
    // The patient is the one picked, and only while his name stands as picked: a name typed over
    // him names nobody.
    if (entry.Name.trimmed().isEmpty() || PatientId == 0 || PatientId == -10 ||
        (!account_.IsEmpty() && entry.Name.trimmed() != PatientName().trimmed()))
        return TBillRefusal{QStringLiteral("VAA05"), QStringLiteral("病人不能为空.")};
    const std::optional<qn::Money> amount = ParseAmount(entry.Amount);
    if (!amount)
        return TBillRefusal{QStringLiteral("VBL13"), QStringLiteral("请输入预交金额.")};
    if (settings_.Ceiling && *amount > *settings_.Ceiling)
        return TBillRefusal{QStringLiteral("VBL13"),
                            QStringLiteral("预交金额不能超过%1元.").arg(settings_.Ceiling->ToFixed(2))};
    if (entry.Method.trimmed().isEmpty())
        return TBillRefusal{QStringLiteral("VBL14"), QStringLiteral("支付方式不能为空.")};
    // A patient with no stay picked (VisitId 0 or -10) is refused here.
    if (VisitId <= 0)
        return TBillRefusal{QStringLiteral("VAA05"), QStringLiteral("就诊ID不能小于0。")};
    // With the pay-for-another method, the paying rows must add up exactly to the typed amount:
    // rows totalling 300 against a deposit of 500 are refused. With no rows, the other message
    // asks for accounts to be chosen.
    if (!methods_.PayForAnother.isEmpty() && entry.Method.trimmed() == methods_.PayForAnother &&
        payForAnother_.Total() != *amount)
        return TBillRefusal{QStringLiteral("VBL13"), payForAnother_.HasRows()
                                                         ? QStringLiteral("代付金额合计与预交金额不符.")
                                                         : QStringLiteral("请先选择代付的会员账户(代).")};
    return std::nullopt;
}

bool TPrepayBill::ChargeTerminal(TTerminalPayment& payment, qn::Money& amount, QString& error) {
    // A desk without a terminal method raises instead of answering false.
    if (methods_.Terminal.isEmpty())
        throw EQnError(QStringLiteral("请设置托收类型的支付方式应用于预交款."));
    const QString chosen = Text(record_, "VBL14");
    // A chosen method of another kind stops the step quietly; an empty choice or any "02" method
    // lets it run.
    if (!chosen.isEmpty() && methods_.KindOf(chosen) != QLatin1String("02"))
        return false;
    // The stay sent to the terminal is the account row's VAE01 when there is a row, else VisitId.
    const int visit =
        account_.IsEmpty() ? VisitId : account_.FieldByName(QStringLiteral("VAE01")).AsInteger();
    qint64 transId = TerminalTransId;
    const bool ok =
        payment.Charge(PatientId, visit, InpatientNumber(), methods_.Terminal, amount, transId, error);
    // The id Charge leaves in transId is kept even after a failure, so the next attempt passes it
    // back in.
    TerminalTransId = transId;
    if (ok) {
        SetMethod(methods_.Terminal);
        SetRecord("VBL13", QVariant::fromValue(amount));
    } else if (chosen == methods_.Terminal) {
        SetRecord("VBL13", QVariant::fromValue(qn::Money()));
    }
    return ok;
}

bool TPrepayBill::HasCharge() const {
    return TerminalTransId > 0 && TTerminalPayment::Read(TerminalTransId).State == terminal::Charged;
}

std::optional<qn::Money> TPrepayBill::AdoptOpenCharge(TTerminalPayment& payment) {
    // Needs a stay and a terminal method; without either there is nothing to adopt.
    if (VisitId <= 0 || methods_.Terminal.isEmpty())
        return std::nullopt;
    TMemTable open;
    RequireCoreDM().OpenScriptFmtToTable(open, {VisitId}, 11494, false, true, false);
    for (open.First(); !open.Eof(); open.Next()) {
        const qint64 id = open.FieldByName(QStringLiteral("FAF01")).AsLargeInt();
        QString error;
        // Open transactions are resolved in table order; the first that resolves to Charged is
        // taken, and the rest stay as they are.
        if (payment.Resolve(id, error) != terminal::Charged)
            continue;
        TerminalTransId = id;
        const qn::Money amount = TTerminalPayment::Read(id).Confirmed;
        SetMethod(methods_.Terminal);
        SetRecord("VBL13", QVariant::fromValue(amount));
        return amount;
    }
    return std::nullopt;
}

QString TPrepayBill::NextBillNo() {
    // The date comes from the workstation clock, while record times use the server clock; the
    // counter is appended unpadded, so counter 57 gives the eight date digits followed by "57".
    const QString date = RequireCoreDM().LocalNow().toString(QStringLiteral("yyyyMMdd"));
    return date +
           QString::number(QnApplication().NextNumber(QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1));
}

QString TPrepayBill::SaveStatement() {
    return QString::fromUtf8(kSave);
}

qint64 TPrepayBill::Save(const TBillEntry& entry) {
    // Validation runs before any field is written, so a refused entry leaves the record untouched.
    if (const std::optional<TBillRefusal> refusal = Validate(entry))
        throw EQnError(refusal->Text);
    // Only a new entry is collected: a deposit read into the bill (chosen for a refund) never is.
    if (const TMemField* id = record_.FindField(QStringLiteral("VBL01"));
        !record_.IsEmpty() && id && id->AsLargeInt() > 0)
        throw EQnError(QStringLiteral("当前单据是已收取的预交款，不能再次保存."));
    // One server time stamps VBL19 and, when it is empty, VBL18, so both agree for a new entry.
    TCoreDM& dm = RequireCoreDM();
    const QDateTime now = dm.ServerNow();
    // What the window's copy of the row holds; the procedure is sent its own kind and state.
    SetRecord("VBL04", 1);
    SetRecord("VAA01", PatientId);
    SetRecord("VAA07", VisitId);
    SetRecord("VBL05", 1);
    SetRecord("VBL19", now);
    SetRecord("BCK01", QNUserInfo::DeptId());
    SetRecord("VBL14", entry.Method.trimmed());
    SetRecord("VBL15", methods_.KindOf(entry.Method.trimmed()));
    // Validate has already accepted this text, so the parse yields a value.
    SetRecord("VBL13", QVariant::fromValue(*ParseAmount(entry.Amount)));
    // Operator columns are filled only when empty; the procedure gets the current user's columns
    // below either way.
    if (record_.FieldByName(QStringLiteral("BCE01")).AsString().isEmpty()) {
        SetRecord("BCE01", QNUserInfo::EmpId());
        SetRecord("BCE02", QNUserInfo::EmpNo());
        SetRecord("BCE03", QNUserInfo::EmpName());
    }
    if (record_.FieldByName(QStringLiteral("VBL18")).AsString().isEmpty())
        SetRecord("VBL18", now);
    // Post ends the edit begun by the first SetRecord before the query reads values back from the
    // row.
    record_.Post();

    // The bill number is drawn before the query runs and kept in LastBillNo for the receipt and
    // the outcome.
    LastBillNo = NextBillNo();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(SaveStatement());
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("VBL02")).SetText(LastBillNo);
    p.ByName(QStringLiteral("VBL03")).SetText(QString());
    p.ByName(QStringLiteral("VBL04")).SetInteger(4);
    p.ByName(QStringLiteral("VBL05")).SetInteger(0);
    p.ByName(QStringLiteral("VAA01")).SetInteger(PatientId);
    p.ByName(QStringLiteral("VAA07")).SetInteger(VisitId);
    p.ByName(QStringLiteral("BCK01")).SetInteger(QNUserInfo::DeptId());
    p.ByName(QStringLiteral("BAQ03")).SetText(Text(record_, "BAQ03"));
    p.ByName(QStringLiteral("BBO02")).SetText(Text(record_, "BBO02"));
    p.ByName(QStringLiteral("VBL11")).SetText(Text(record_, "VBL11"));
    p.ByName(QStringLiteral("VBL12")).SetText(Text(record_, "VBL12"), 128);
    // Exact money: the amount goes as the decimal the cashier typed, never through a double.
    p.ByName(QStringLiteral("VBL13")).SetMoney(record_.FieldByName(QStringLiteral("VBL13")).AsMoney());
    p.ByName(QStringLiteral("VBL14")).SetText(Text(record_, "VBL14"), 32);
    p.ByName(QStringLiteral("VBL18")).SetDateTime(record_.FieldByName(QStringLiteral("VBL18")).AsDateTime());
    p.ByName(QStringLiteral("VBL19")).SetDateTime(now);
    p.ByName(QStringLiteral("BCE01")).SetInteger(QNUserInfo::EmpId());
    p.ByName(QStringLiteral("BCE02")).SetText(QNUserInfo::EmpNo(), 20);
    p.ByName(QStringLiteral("BCE03")).SetText(QNUserInfo::EmpName(), 20);
    p.ByName(QStringLiteral("FAA01")).SetInteger(0);
    // Kind "05" covers both the member card and pay-for-another methods; whether paying rows exist
    // decides which id goes as FAF01.
    const bool member = methods_.KindOf(entry.Method.trimmed()) == QLatin1String("05");
    p.ByName(QStringLiteral("FAF01"))
        .SetInteger(member && !payForAnother_.HasRows() ? MemberSpendId : TerminalTransId);
    p.ByName(QStringLiteral("VBU01"))
        .SetInteger(account_.IsEmpty() ? 0 : account_.FieldByName(QStringLiteral("VBU01")).AsInteger());
    // Only kind "05" sends the paying rows' XML, so the procedure charges those accounts within
    // the deposit's own save.
    p.ByName(QStringLiteral("MemberXml")).SetText(member ? payForAnother_.MemberXml() : QString());
    dm.ExecQuery(*query, true, 14, QString(), true, true, false);
    SavedBillId = query->Rows().Value(0, QStringLiteral("PriKey")).toLongLong();
    // The terminal's transaction is booked with this deposit; the next one starts afresh.
    TerminalTransId = 0;
    MemberSpendId = 0;
    payForAnother_.Clear();
    return SavedBillId;
}

QString TPrepayBill::PrintReceipt(TQNInvoice& invoice, const QString& receiptNo, int reportId) {
    QString number = receiptNo.trimmed();
    // The receipt batch's FAA11 decides the number: "1" replaces the typed number with the
    // service's next one, which is checked first.
    const int batch = invoice.QueryNumber(QStringLiteral("GetCurBillId"));
    QString usage;
    RequireCoreDM().QueryScriptValue(13395, {batch}, QStringLiteral("FAA11"), false, usage);
    if (usage.trimmed() == QLatin1String("1")) {
        number = invoice.NextReceiptNo(3);
        // A check answering 3 raises with the service's last error; any other answer lets printing
        // go on.
        if (invoice.CheckNumber(3, number) == 3)
            throw EQnError(invoice.LastError());
    }
    if (invoice.PrintReceipt(TQNInvoice::Receipt, IQNInvoice::OpPrint, VisitId, int(SavedBillId), 2, 0,
                             reportId, number, LastBillNo))
        ReceiptUsed = true;
    return number;
}

TPrepayBill::TOutcome TPrepayBill::Collect(const TBillEntry& entry, TQNInvoice* invoice, int reportId,
                                           const std::function<bool()>& askPrint) {
    TOutcome out;
    out.BillId = Save(entry);
    out.BillNo = LastBillNo;
    const int mode = settings_.ReceiptPrintMode;
    // Mode 1 always prints; mode 2 prints only when askPrint is set and answers true; other modes
    // skip printing.
    if (mode == 1 || (mode == 2 && askPrint && askPrint())) {
        try {
            if (!invoice)
                throw EQnError(QStringLiteral("系统未能成功创建票据或者收据接口。"));
            PrintReceipt(*invoice, entry.ReceiptNo, reportId);
            out.Printed = ReceiptUsed;
        } catch (const std::exception& e) {
            out.PrintError = QString::fromUtf8(e.what());
        }
    }
    out.MessageError = SendAccountMessage();
    return out;
}

QString TPrepayBill::SendAccountMessage() {
    try {
        TMQServiceAdapter* mq = QnApplication().GetMQService(QString());
        // No service, or no connection, counts as not wanted and answers empty rather than an
        // error.
        if (!mq || !mq->Connected())
            return QString();
        TMemTable message;
        Report_Query::RunByName(
            &message, QStringLiteral("PrePay_Account_Msg"),
            QStringLiteral("VAA01=%1\r\nVAA07=%2\r\nVBL01=%3").arg(PatientId).arg(VisitId).arg(SavedBillId),
            true);
        if (message.IsEmpty())
            return QString();
        // The report's BCK01S, Content and Phone fill the name=value lines; a send count of 0 or
        // less becomes the error text.
        const int sent = mq->Send(
            QStringLiteral("ProductID=%1\r\nProgramID=%2\r\nBCK01S=%3\r\nBCE01S=%4\r\nCmd=%5\r\nCmdStr=%6\r\n"
                           "Title=%7\r\nContent=%8\r\nConfigID=%9\r\nRemark=%10\r\nTels=%11")
                .arg(-1)
                .arg(-1)
                .arg(Text(message, "BCK01S"), QString(), QString(), QString(), QStringLiteral("预交款收取"),
                     Text(message, "Content"))
                .arg(6001)
                .arg(QStringLiteral("病人管理"), Text(message, "Phone")));
        return sent > 0 ? QString() : QStringLiteral("消息队列没有接收消息.");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}
