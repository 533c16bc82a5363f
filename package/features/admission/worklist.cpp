/*
 * Builds the admission work list's SQL and runs its commands against the core data module. A
 * list's WHERE condition is made by ListCondition and kept in condition_, and LoadPage appends it
 * to a stored script, one page of PageRows stays at a time, newest first. The Current accessors
 * read the focused row of list_, and RowState, CancelRefusal, CancelInsurance and the
 * stored-procedure commands all act on that row. So the row must be focused before any of them
 * runs.
 */
#include "package/features/admission/worklist.h"

#include "host/api/iqnxmldocument.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/data/recordxml.h"
#include "package/db/coredm.h"
#include "package/features/admission/insuranceregistration.h"
#include "package/features/admission/registrationnotices.h"
#include "package/features/admission/registrationrecord.h"
#include "package/features/insurance/siadapter.h"

namespace {

constexpr int ListScript = 642;
const QString kRegistrationStates = QStringLiteral("a.VAE44 > 0 and a.VAE44 <= 6 and a.VAE44 <> 5");

// Binds values to positional parameters in order: a QString is bound as text, and any other type
// as an integer through toLongLong.
void RunProcedure(const QString& sql, const QVariantList& values) {
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(sql);
    qndb::Params& p = query->Parameters();
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        if (v.metaType().id() == QMetaType::QString)
            p[i].SetText(v.toString());
        else
            p[i].SetInteger(v.toLongLong());
    }
    dm.ExecQuery(*query, false, 0, QString(), true, true, false);
}

} // namespace

// Any page number other than the three pages gives an empty caption.
QString TAdmissionWorkList::PageCaption(int page) {
    switch (page) {
    case Registrations:
        return QStringLiteral(" 确认登记");
    case Bookings:
        return QStringLiteral("预约登记");
    case Waiting:
        return QStringLiteral("待入院病人");
    }
    return QString();
}

// A state of 2 gives InWard, 4 gives Discharged, and every other value gives Plain.
TAdmissionWorkList::TStatusLook TAdmissionWorkList::StatusLook(int state) {
    return state == 2 ? TStatusLook::InWard : state == 4 ? TStatusLook::Discharged : TStatusLook::Plain;
}

// The filter is appended as it is, so it must start with its own connective, such as " and ...".
// For example, ward 5 with no filter gives " where a.BCK01C = 5 and a.VAE44 > 0 and a.VAE44 <= 6
// and a.VAE44 <> 5", which covers states 1, 2, 3, 4 and 6.
QString TAdmissionWorkList::ListCondition(int ward, bool bookings, const QString& filter) {
    if (ward > 0)
        return QStringLiteral(" where a.BCK01C = ") + QString::number(ward) +
               (bookings ? QStringLiteral(" and a.VAE44 =0")
                         : QStringLiteral(" and ") + kRegistrationStates) +
               filter;
    if (bookings)
        return filter.isEmpty() ? QStringLiteral(" where a.VAE44 = 0")
                                : QStringLiteral(" where 1= 1") + filter + QStringLiteral(" and a.VAE44 = 0");
    return filter.isEmpty()
               ? QStringLiteral(" where ") + kRegistrationStates
               : QStringLiteral(" where 1= 1") + filter + QStringLiteral(" and ") + kRegistrationStates;
}

// Returns a bare condition with no "where" or leading "and". The registrations page keeps states 1
// to 4, and any other page keeps state 0.
QString TAdmissionWorkList::QuickFilter(const QString& text, bool registrationsPage) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return QString();
    const QString like = qn::QuotedStr(u'%' + typed + u'%');
    return QStringLiteral(" (VAA04 like ") + like + QStringLiteral(" or VAA05 like ") + like +
           QStringLiteral(" or ABBRP like ") + like + QStringLiteral(" or ABBRW like ") + like +
           QStringLiteral(")") +
           (registrationsPage ? QStringLiteral(" and VAE44 >= 1 and VAE44 <= 4")
                              : QStringLiteral(" and VAE44 = 0"));
}

// An empty list leaves every flag false. For example, kind 0 with status 0 allows Modify, Show,
// Cancel, Deposit, BackToObservation and Accept.
TAdmissionWorkList::TRowState TAdmissionWorkList::RowState() const {
    TRowState state;
    if (list_.IsEmpty())
        return state;
    const int kind = Current("VAE04").toInt();
    const int status = Current("VAE44").toInt();
    state.Modify = state.Show = true;
    state.Cancel = status <= 1;
    state.OutpatientObservationToInpatient = kind == 1;
    state.ObservationToInpatient = kind == 2;
    state.Deposit = state.BackToObservation = kind == 0;
    state.Accept = status == 0;
    state.Leave = status == 4;
    state.CancelLeave = status == 6;
    return state;
}

// The script text is trimmed, and the condition goes on its own line after it.
QString TAdmissionWorkList::Sql(const QString& condition) const {
    return RequireCoreDM().GetScript(ListScript).trimmed() + u'\n' + condition;
}

void TAdmissionWorkList::LoadWards() {
    RequireCoreDM().OpenScriptToTable(wards_, 590, false, true, false);
}

void TAdmissionWorkList::LoadList(int ward, bool bookings) {
    condition_ = ListCondition(ward, bookings, filtered_ ? filter_.Condition() : QString());
    LoadPage(0);
}

// When before is above 0, the rows already held are counted in had and subtracted. This makes
// more_ judge only the rows this call added.
void TAdmissionWorkList::LoadPage(qint64 before) {
    // Newest stays first, a page at a time: the next page starts below the last stay listed.
    QString condition = condition_;
    if (before > 0)
        condition += QStringLiteral(" and a.VAE01 < ") + QString::number(before);
    const QString sql = QStringLiteral("SELECT * FROM (\n%1\n) page ORDER BY page.VAE01 DESC LIMIT %2")
                            .arg(Sql(condition), QString::number(PageRows));
    const int had = before > 0 ? list_.RowCount() : 0;
    RequireCoreDM().OpenSqlToTable(list_, sql, false, before <= 0, false);
    // Example: a first page of 200 rows sets more_. A next page that brings 37 rows gives 237 -
    // 200 = 37, so more_ turns false.
    more_ = list_.RowCount() - had >= PageRows;
}

// Finds the smallest VAE01 among the loaded rows and loads the page below it. If the field is
// missing, last stays 0 and the first page is loaded again.
void TAdmissionWorkList::LoadMore() {
    if (!more_)
        return;
    const int id = list_.FieldIndex(QStringLiteral("VAE01"));
    qint64 last = 0;
    for (int i = 0; id >= 0 && i < list_.RowCount(); ++i) {
        const qint64 visit = list_.RowValue(i, id).toLongLong();
        last = last == 0 ? visit : std::min(last, visit);
    }
    LoadPage(last);
}

void TAdmissionWorkList::LoadPatient(qint64 patient) {
    condition_ = QStringLiteral(" where a.VAA01 = ") + QString::number(patient);
    LoadPage(0);
}

// Returns false and leaves the list unchanged when the stay is not found. Only fields whose names
// exist in list_ are written, and the others are skipped.
bool TAdmissionWorkList::RefreshVisit(qint64 visit, bool append) {
    TMemTable found;
    RequireCoreDM().OpenSqlToTable(found, Sql(QStringLiteral(" where a.VAE01 = ") + QString::number(visit)),
                                   false, true, false);
    if (found.IsEmpty())
        return false;
    if (append || list_.IsEmpty()) {
        // A list that was never loaded has no fields, so it first copies from found before a row
        // can be appended.
        if (list_.FieldCount() == 0)
            list_.CopyFrom(found, true);
        list_.Append();
    } else {
        list_.Edit();
    }
    for (int i = 0; i < found.FieldCount(); ++i) {
        TMemField* field = list_.FindField(found.Field(i).FieldName());
        if (field)
            field->SetValue(found.Field(i).Value());
    }
    list_.Post();
    return true;
}

void TAdmissionWorkList::LoadWaiting() {
    RequireCoreDM().OpenScriptToTable(waiting_, 17329, false, true, false);
}

// Blank text leaves the waiting list as it was. The one quoted text fills all four slots of the
// script.
void TAdmissionWorkList::SearchWaiting(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return;
    const QString quoted = qn::QuotedStr(typed);
    RequireCoreDM().OpenScriptFmtToTable(waiting_, {quoted, quoted, quoted, quoted}, 17430, false, true,
                                         false);
}

// Uses the focused row's patient and visit, which are both 0 when the list is empty.
void TAdmissionWorkList::LoadCreditChanges() {
    RequireCoreDM().OpenScriptFmtToTable(credit_, {CurrentPatient(), CurrentVisit()}, 16672, false, true,
                                         false);
}

// A missing field or an empty list gives an invalid QVariant, so CurrentPatient and CurrentVisit
// then return 0.
QVariant TAdmissionWorkList::Current(const char* field) const {
    const TMemField* found = list_.FindField(QString::fromLatin1(field));
    return found && !list_.IsEmpty() ? found->Value() : QVariant();
}

qint64 TAdmissionWorkList::CurrentPatient() const {
    return Current("VAA01").toLongLong();
}

qint64 TAdmissionWorkList::CurrentVisit() const {
    return Current("VAE01").toLongLong();
}

// Refuses only when parameter 109 is empty and parameter 110 is not a nonzero number. For example,
// with 109 empty, 110 = "0" is refused and 110 = "12" passes.
QString TAdmissionWorkList::NumberSettingsRefusal() {
    bool number = false;
    const int prefix = admission::Parameter(110).toInt(&number);
    if (admission::Parameter(109).isEmpty() && !(number && prefix != 0))
        return QStringLiteral("请设置住院号参数。");
    return QString();
}

// The checks run in order and the first one that fails gives the answer: first the ward taking the
// patient in, then an unsettled VBM05 above zero, then a VBM04 above zero.
QString TAdmissionWorkList::CancelRefusal() {
    TCoreDM& dm = RequireCoreDM();
    TMemTable taken;
    dm.OpenScriptFmtToTable(taken, {CurrentVisit()}, 1951, false, true, false);
    if (!taken.IsEmpty())
        return QStringLiteral("此病人已经办理入科手续，不能再取消入院！");
    TMemTable account;
    dm.OpenScriptFmtToTable(account, {CurrentPatient(), CurrentVisit()}, 1040, false, true, false);
    const QString name = Current("VAA05").toString();
    if (!account.IsEmpty() && account.FieldByName(QStringLiteral("VBM05")).AsMoney() > qn::Money())
        return QStringLiteral("病人[") + name + QStringLiteral("]还有费用未结，不能取消入院！");
    if (!account.IsEmpty() && account.FieldByName(QStringLiteral("VBM04")).AsMoney() > qn::Money())
        return QStringLiteral("病人[") + name + QStringLiteral("]还有押金未退，不能取消入院！");
    return QString();
}

// told is set only when the centre accepted the cancellation.
bool TAdmissionWorkList::CancelInsurance(QString& told) {
    TInptRegInfo registration;
    registration.LoadVisit(int(CurrentVisit()));
    TIAR1Helper iar;
    iar.SetVisitId(int(CurrentVisit()));
    // The stay's whole insurance registration, so that storing it back changes only its state.
    const qint64 id = Current("IAR01").toLongLong();
    if (id > 0) {
        TMemTable stored;
        RequireCoreDM().OpenSqlToTable(
            stored, QStringLiteral("SELECT * FROM IAR1 WHERE IAR01 = ") + QString::number(id), false, true,
            false);
        iar.Edit();
        for (int i = 0; !stored.IsEmpty() && i < stored.FieldCount(); ++i)
            if (TMemField* field = iar.Table().FindField(stored.Field(i).FieldName()))
                field->SetValue(stored.Field(i).Value());
        iar.Post();
    }
    // A blank insurance number or a centre state of 0 returns true without contacting the centre.
    if (iar.InsuranceNo().trimmed().isEmpty() || iar.CenterState() == 0)
        return true;
    QnRef<IQNXMLDocument> doc = InsuranceDocument();
    registration.WriteToXml(*doc);
    iar.WriteToXml(*doc);
    QString xml = DocumentXml(*doc);
    // A result of 3 raises the adapter's last error and 2 stops the cancellation. Any other result
    // stores the registration with centre state 2.
    const int result = SIAdapter().Execute(100603, iar.InstitutionId(), xml);
    if (result == 3)
        throw EQnError(SIAdapter().LastError());
    if (result == 2)
        return false;
    if (iar.CenterState() != 2)
        iar.SetCenterState(2);
    iar.SaveInsuranceRecord();
    told = QStringLiteral("取消医保入院登记成功！");
    return true;
}

// The patient and visit are captured first, and the notice's fields are read before Delete. Delete
// moves the focus away from this row.
void TAdmissionWorkList::Cancel() {
    const qint64 patient = CurrentPatient();
    const qint64 visit = CurrentVisit();
    if (!list_.FindField(QStringLiteral("VEB23")))
        throw EQnError(QStringLiteral("列表缺少VEB23."));
    RunProcedure(QStringLiteral("Exec QNPatient_VAE1_Cancel :VAA01 , :VAE01 , :EmpID "),
                 {patient, visit, QNUserInfo::EmpId()});
    NotifyRegistrationCancelled({int(patient), int(visit), Current("VAA15").toString()},
                                Current("VEB23").toString());
    list_.Delete();
    // The site's hook hears of a cancellation that happened, never of one refused.
    RunProcedure(QStringLiteral("Exec QNInterface_HpRegistration_After :VAE01 , :Status "), {visit, 1});
}

void TAdmissionWorkList::ChangeStatus(int action) {
    RunProcedure(QStringLiteral("Exec QNPatient_VAE1_Status :VAA01 , :VAE01 , :AType "),
                 {CurrentPatient(), CurrentVisit(), action});
}

// The status is passed to the procedure together with the clerk's id and name.
void TAdmissionWorkList::SetLeave(int status) {
    RunProcedure(QStringLiteral("Exec QNPatient_VAE1_Sattus :VAE01 , :Status , :EmpId , :EmpName "),
                 {CurrentVisit(), status, QNUserInfo::EmpId(), QNUserInfo::EmpName()});
    // The row shows the state the database keeps now, its text too.
    RefreshVisit(CurrentVisit(), false);
}

// Unlike SetLeave, the row is not read again afterwards.
void TAdmissionWorkList::MarkOverdue(const QString& memo) {
    RunProcedure(QStringLiteral("Exec QNPatient_VAE1_OverDue :VAE01 , :Memo , :EmpId , :EmpName "),
                 {CurrentVisit(), memo, QNUserInfo::EmpId(), QNUserInfo::EmpName()});
}

// Surrounding spaces are ignored, so " 12 " is accepted. "0", "-3" and "abc" raise the error
// before the procedure runs.
void TAdmissionWorkList::InitInpatientNumber(const QString& text) {
    bool number = false;
    const qlonglong value = text.trimmed().toLongLong(&number);
    if (!number || value <= 0)
        throw EQnError(QStringLiteral("初始化值输入错误，请重新输入！"));
    RunProcedure(QStringLiteral("Exec QNPatient_VAA04_Init :Value , :EmpID , :EmpName "),
                 {value, QNUserInfo::EmpId(), QNUserInfo::EmpName()});
}

// Two report codes get a single variable. Every other code gets four, with BDate taken from VAE11,
// which becomes empty text when that value is not a valid date and time.
QList<std::pair<QString, QString>> TAdmissionWorkList::PrintVariables(const QString& reportCode,
                                                                      const QDateTime& now) const {
    const QString visit = QString::number(CurrentVisit());
    if (reportCode == u"HIS.S.0000099")
        return {{QStringLiteral("VAE01"), visit}};
    if (reportCode == u"HIS.S.000003")
        return {{QStringLiteral("VAA07"), visit}};
    const QString stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return {{QStringLiteral("VAA01"), visit},
            {QStringLiteral("VAK01"), QStringLiteral("0")},
            {QStringLiteral("BDate"), Current("VAE11").toDateTime().toString(stamp)},
            {QStringLiteral("EDate"), now.toString(stamp)}};
}
