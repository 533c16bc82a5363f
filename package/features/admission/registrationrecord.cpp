/*
 * Keeps one visit row in a memory table and carries it from opening to saving. Load or
 * NewVisitRecord fill the row; LoadPatient, TakeCertificate and TakeIdentityCard copy a patient,
 * an outpatient certificate or a card into it; and the picked-row handlers keep dependent fields
 * in step. Save sends the row as XML to a stored procedure and writes the returned ids back.
 * Changes go through BeginEdit and Post, and each Post runs BeforePost. patientId_,
 * currentVisitId_, outpatientVisitId_ and card_ carry what earlier steps found into the checks and
 * saves that follow.
 */
#include "package/features/admission/registrationrecord.h"

#include "common/money.h"
#include "database/engine/rowset.h"
#include "package/core/format.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/data/recordxml.h"
#include "package/db/commonutil.h"
#include "package/db/coredm.h"
#include "package/db/reportquery.h"
#include "package/features/admission/duplicatefilter.h"
#include "package/features/admission/registrationnotices.h"

#include <QDir>
#include <QSet>
#include <vector>

namespace {

// The patient's fields the record shows under the same code.
const char* const kSameCode[] = {"VAA05", "ABBRP", "ABBRW", "VAA15", "VAA16", "VAA20", "VAA25", "ABW01",
                                 "ACK01", "ACK02", "AAT02", "ACC02", "BDP02", "ABQ02", "ACM02", "VAA50",
                                 "VAA51", "VAA52", "BDX02", "ABJ01", "BAQ02", "VBU14", "ABC02", "VAA14"};

// The patient's fields the record shows under the visit's codes.
const std::pair<const char*, const char*> kOtherCode[] = {
    {"VAA38", "AAY02"}, {"VAA47", "BAQ03"}, {"VAA48", "VAE55"},         {"VAA49", "VAE56"},
    {"VAA29", "VAE58"}, {"VAA31", "VAE60"}, {"VAA32", "VAE61"},         {"VAA34", "VAE63"},
    {"VAA35", "VAE64"}, {"VAA36", "VAE65"}, {"VAA40", "VAE68"},         {"VAA41", "AAZ02"},
    {"VAA42", "VAE70"}, {"VAA43", "VAE71"}, {"VAA44", "VAE72"},         {"VAA28", "VAE57"},
    {"VAA33", "VAE62"}, {"VCB04", "VAA02"}, {"ATTRS", "ATTRS_Patient"},
};

// Dictionary defaults of a new record: the record's field, and the column and table of the
// dictionary's default row (script 610).
const std::tuple<const char*, const char*, const char*> kDefaults[] = {
    {"ABW01", "ABW01", "ABW1"}, {"ABC02", "ABC02", "ABC1"}, {"ABJ01", "ABJ01", "ABJ1"},
    {"ACC02", "ACC02", "ACC1"}, {"ACK01", "ACK01", "ACK1"}, {"ACK02", "ACK02", "ACK1"},
    {"ABR01", "ABR01", "ABR1"}, {"ABO01", "ABO01", "ABO1"}, {"BDP02", "BDP02", "BDP1"},
    {"ABQ02", "ABQ02", "ABQ1"}, {"ABK02", "ABK02", "ABK1"},
};

// A code whose name is empty was cleared by the clerk: the code goes with it.
const std::pair<const char*, const char*> kCodeOfName[] = {
    {"ABL01", "ABL02"}, {"ACK01", "ACK02"},   {"BCK01B", "InDept"}, {"BCK01A", "InWard"},
    {"AAG01", "BBY05"}, {"BAK01A", "BAK05A"}, {"BAK01B", "BAK05B"}, {"BAK01C", "BAK05C"},
    {"BAQ01", "BAQ03"}, {"BAQ02", "BAQ03"},
};

// Compared only with the date part, so any time on that day also counts as no birth date.
const QDate kNoBirthDate(1899, 12, 30);

} // namespace

TRegistrationRecord::TRegistrationRecord() {
    // Installed once here, so every Post of row_, from any method, passes through BeforePost.
    row_.BeforePost = [this](TMemTable&) { BeforePost(); };
}

void TRegistrationRecord::SetValue(const QString& field, const QVariant& value) {
    // Fields the row lacks are skipped silently, unlike with FieldByName, so the copy tables may
    // name columns a given script leaves out.
    if (TMemField* f = row_.FindField(field))
        f->SetValue(value);
}

void TRegistrationRecord::BeginEdit() {
    // An insert or edit already in progress is left alone, so a caller that has just appended
    // keeps its new row instead of editing the current one.
    if (row_.State() == dsBrowse)
        row_.Edit();
}

void TRegistrationRecord::BeforePost() {
    // Stamped on every post, before the name check, so even a record without a name gets the time.
    SetValue(QStringLiteral("VAE82"), RequireCoreDM().LocalNow());
    const QString name = row_.FieldByName(QStringLiteral("VAA05")).AsString().trimmed();
    if (name.isEmpty())
        return;
    // The two codes come from InputCode with kinds 1 and 2 and are filled only while empty. A code
    // that was typed or already saved is not regenerated, even after the name changes.
    for (const auto& [field, kind] : {std::pair{"ABBRP", 1}, std::pair{"ABBRW", 2}}) {
        TMemField* code = row_.FindField(QString::fromLatin1(field));
        if (code && code->AsString().trimmed().isEmpty()) {
            QString text;
            CommonUtil().InputCode(name, kind, text, false);
            code->SetAsString(text);
        }
    }
}

void TRegistrationRecord::Load(int visitId) {
    // Opened by visit id. When no visit matches, the row stays empty and patientId_ keeps whatever
    // it held before.
    RequireCoreDM().OpenScriptFmtToTable(row_, {visitId}, 633, false, true, false);
    if (!row_.IsEmpty())
        patientId_ = row_.FieldByName(QStringLiteral("VAA01")).AsInteger();
}

QVariant TRegistrationRecord::DictionaryDefault(const QString& column, const QString& table) const {
    QString value;
    TCoreDM& dm = RequireCoreDM();
    // An empty answer becomes a null QVariant, which ApplyNewDefaults treats as no default,
    // leaving the field as it was.
    dm.QueryValue(dm.GetScriptFmt(610, {column, table}), column, false, QString(), value);
    return value.isEmpty() ? QVariant() : QVariant(value);
}

void TRegistrationRecord::ApplyNewDefaults() {
    // Posting is left to the caller: NewVisitRecord posts once, after all defaults are set.
    BeginEdit();
    for (const auto& [field, column, table] : kDefaults) {
        const QVariant value = DictionaryDefault(QString::fromLatin1(column), QString::fromLatin1(table));
        if (!value.isNull())
            SetValue(QString::fromLatin1(field), value);
    }
    SetValue(QStringLiteral("AAU01"), QStringLiteral("Y"));
    SetValue(QStringLiteral("VAE19"), 1);
    SetValue(QStringLiteral("VAE04"), int(mode_.VisitKind));
    SetValue(QStringLiteral("VAE08"), 0);
    SetValue(QStringLiteral("VAE44"), int(mode_.Kind));
    SetValue(QStringLiteral("VAE11"), RequireCoreDM().ServerNow());
    SetValue(QStringLiteral("BCE03E"), QNUserInfo::EmpName());
    SetValue(QStringLiteral("VAE88"), QDateTime(QDate(9999, 12, 30), QTime(0, 0)));
    // With a default ward, its name is read by script 169 so InWard shows the same ward as BCK01A.
    // Without a default ward, both fields stay empty.
    if (defaultWard_ > 0) {
        QString name;
        TCoreDM& dm = RequireCoreDM();
        dm.QueryScriptValue(169, {defaultWard_}, QStringLiteral("BCK03"), false, name);
        SetValue(QStringLiteral("BCK01A"), defaultWard_);
        SetValue(QStringLiteral("InWard"), name);
    }
}

void TRegistrationRecord::NewVisitRecord() {
    // State from a previous patient is dropped before the table reopens, so a later LoadPatient,
    // certificate read or save cannot reuse it.
    outpatientVisitId_ = 0;
    currentVisitId_ = 0;
    patientId_ = 0;
    memberLock_ = false;
    // Opened with -1 instead of a visit id, then one row is appended; VAA01 0 marks it as having
    // no patient yet.
    RequireCoreDM().OpenScriptFmtToTable(row_, {-1}, 633, false, true, false);
    row_.Append();
    SetValue(QStringLiteral("VAA01"), 0);
    ApplyNewDefaults();
    row_.Post();
    // The callback is optional. It runs only after the post, so it sees the defaults.
    if (PatientChanged)
        PatientChanged();
}

void TRegistrationRecord::LoadPatient(int vaa01) {
    TMemTable patient;
    RequireCoreDM().OpenScriptFmtToTable(patient, {vaa01, 0}, 601, false, true, false);
    // Thrown before any field or patientId_ changes, so an unknown id leaves the record as it was.
    if (patient.IsEmpty())
        throw EQnError(QStringLiteral("病人[%1]不存在.").arg(vaa01));
    patientId_ = vaa01;
    // From browse, an empty table gets its first row and a filled one is edited; an edit already
    // open is simply continued.
    if (row_.State() == dsBrowse) {
        if (row_.IsEmpty())
            row_.Append();
        else
            row_.Edit();
    }
    const auto from = [&](const char* name) -> TMemField& {
        return patient.FieldByName(QString::fromLatin1(name));
    };
    // A certificate belongs to the patient it was issued to: another patient's is never kept.
    outpatientVisitId_ = from("VAA07").AsInteger() > 0 ? from("VAA07").AsInteger() : 0;
    // Taken before the patient's own fields so those can overwrite it: a non-null patient value
    // wins, and a null one does not clear. For example, VAE68 set from the certificate's VBN07
    // stays when the patient's VAA40 is null, and is replaced when VAA40 has a value.
    const QSet<QString> fromCertificate = TakeCertificate();
    // A value the certificate gave is not emptied by the patient's own empty one.
    const auto copy = [&](const QString& field, const TMemField& source) {
        if (!(source.IsNull() && fromCertificate.contains(field)))
            SetValue(field, source.Value());
    };
    SetValue(QStringLiteral("VAA01"), vaa01);
    const QString number = from("VAA04").AsString().trimmed();
    // An empty or blank inpatient number is stored as null, not as empty text.
    SetValue(QStringLiteral("VAA04"), number.isEmpty() ? QVariant() : QVariant(number));
    for (const char* name : kSameCode) {
        if (!patient.FindField(QString::fromLatin1(name)))
            continue;
        copy(QString::fromLatin1(name), from(name));
    }
    // BAQ01 is only set here, never cleared, so a null patient value keeps the earlier one.
    if (!from("BAQ01").IsNull())
        SetValue(QStringLiteral("BAQ01"), from("BAQ01").Value());
    // A usable stored birth date recomputes age and unit. Otherwise the age and unit stored with
    // the patient are copied as they are.
    if (!TakeStoredBirthDate(from("VAA12"))) {
        SetValue(QStringLiteral("VAE46"), from("VAA10").Value());
        SetValue(QStringLiteral("AAU01"), from("AAU01").Value());
    }
    for (const auto& [source, target] : kOtherCode) {
        if (patient.FindField(QString::fromLatin1(source)))
            copy(QString::fromLatin1(target), from(source));
    }
    // Only a new visit gets a stay number; a modified visit keeps its own VAE19.
    if (mode_.Appending())
        SetValue(QStringLiteral("VAE19"), NextStayNumber());
    row_.Post();
    if (PatientChanged)
        PatientChanged();
}

// The admission certificate of the outpatient visit: its doctor, department, diagnosis (also as
// the admission diagnosis when parameter 139 says so) and contact (script 7231), and whatever
// else it holds under the record's own column names (script 17436). Answers the fields it set.
QSet<QString> TRegistrationRecord::TakeCertificate() {
    QSet<QString> set;
    // Without an outpatient visit nothing is read, and the empty set lets every patient value
    // through.
    if (outpatientVisitId_ <= 0)
        return set;
    TCoreDM& dm = RequireCoreDM();
    TMemTable certificate;
    dm.OpenScriptFmtToTable(certificate, {outpatientVisitId_}, 7231, false, true, false);
    if (!certificate.IsEmpty()) {
        std::vector<std::pair<const char*, const char*>> columns = {
            {"BCE02", "BCE02A"},  {"BCE03", "BCE03A"}, {"BCK01", "BCK01B"}, {"BCK03", "InDept"},
            {"BAK01A", "BAK01A"}, {"VAO15", "BAK05A"}, {"VBN07", "VAE68"},  {"VBN08", "VAE71"}};
        // The same two certificate columns are then read a second time, into BAK01C and BAK05C.
        if (admission::Parameter(139) == QLatin1String("1")) {
            columns.emplace_back("BAK01A", "BAK01C");
            columns.emplace_back("VAO15", "BAK05C");
        }
        for (const auto& [source, target] : columns) {
            const TMemField* field = certificate.FindField(QString::fromLatin1(source));
            // A missing or null column is skipped and left out of the set, so the patient's value
            // may still fill that field.
            if (!field || field->IsNull())
                continue;
            SetValue(QString::fromLatin1(target), field->Value());
            set.insert(QString::fromLatin1(target));
        }
    }
    TMemTable more;
    // Read even when script 7231 found nothing. Its columns go in by matching name and, coming
    // second, overwrite any field 7231 already set.
    dm.OpenScriptFmtToTable(more, {outpatientVisitId_}, 17436, false, true, false);
    if (more.IsEmpty())
        return set;
    for (int i = 0; i < more.FieldCount(); ++i) {
        const TMemField& field = more.Field(i);
        if (field.IsNull() || !row_.FindField(field.FieldName()))
            continue;
        SetValue(field.FieldName(), field.Value());
        set.insert(field.FieldName());
    }
    return set;
}

// The hospital counts stays its own way (named query "QN.HospitalizationTimes"); 1 without a row.
int TRegistrationRecord::NextStayNumber() const {
    TMemTable stays;
    Report_Query::RunByName(&stays, QStringLiteral("QN.HospitalizationTimes"),
                            QStringLiteral("VAA01=%1\r\nVAE04=%2").arg(patientId_).arg(int(mode_.VisitKind)),
                            false);
    // The query's VAE19 is used as given, not incremented here. An inactive or empty answer, or
    // one without VAE19, gives 1.
    if (!stays.Active() || stays.IsEmpty() || !stays.FindField(QStringLiteral("VAE19")))
        return 1;
    return stays.FieldByName(QStringLiteral("VAE19")).AsInteger();
}

void TRegistrationRecord::CheckTypedBirthDate(const QDate& typed) const {
    const bool hasNumber = !row_.FieldByName(QStringLiteral("VAA15")).AsString().trimmed().isEmpty();
    // Only a new patient (patientId_ 0) with an identity number and a card already read is
    // checked. A missing or invalid date on either side passes.
    if (patientId_ == 0 && hasNumber && card_ && card_->BirthDate.isValid() && typed.isValid() &&
        card_->BirthDate != typed)
        throw EQnError(QStringLiteral("出生日期与身份证上出生日期不符，请检查！"));
}

bool TRegistrationRecord::TakeStoredBirthDate(const TMemField& birth) {
    // A birth date of 30 December 1899 is the old systems' "none".
    if (birth.IsNull() || birth.AsDateTime().date() == kNoBirthDate)
        return false;
    SetBirthDate(birth.AsDateTime());
    return true;
}

void TRegistrationRecord::SetBirthDate(const QDateTime& birth) {
    int age = 0;
    QString unit;
    // User parameter 58 is handed to CalcAge as a number; non-numeric text becomes 0 through
    // toInt.
    RequireCoreDM().CalcAge(age, unit, birth,
                            QnApplication().ReadUserParameter(9999, 9999, 58, 1).trimmed().toInt());
    SetValue(QStringLiteral("VAA12"), birth);
    SetValue(QStringLiteral("VAE46"), age);
    SetValue(QStringLiteral("AAU01"), unit);
}

void TRegistrationRecord::StampAdmissionTime() {
    // A modified visit keeps its stored admission time.
    if (!mode_.Appending())
        return;
    BeginEdit();
    SetValue(QStringLiteral("VAE11"), RequireCoreDM().ServerNow());
    row_.Post();
}

namespace {
QString NumberHeldText(const QString& number) {
    return QStringLiteral("住院号[%1]已经使用，请重新生成！").arg(number);
}
} // namespace

void TRegistrationRecord::RefuseNumberHeld(const QString& number) const {
    // Same test as SaveRefusal, but the refusal is thrown instead of returned.
    if (NumberHeldBy(number.trimmed()) > 0)
        throw EQnError(NumberHeldText(number.trimmed()));
}

std::optional<TRegistrationRefusal> TRegistrationRecord::SaveRefusal() const {
    const QString number = row_.FieldByName(QStringLiteral("VAA04")).AsString().trimmed();
    // Checked in order, and the first refusal wins: a number in use, then a booking dated before
    // now, then a missing outpatient doctor when parameter 116 is "1". A held number points the
    // clerk at the search row; the booking refusal names no row.
    if (NumberHeldBy(number) > 0)
        return TRegistrationRefusal{QStringLiteral("search"), NumberHeldText(number)};
    // Compared to the second, so a booking time even slightly earlier than the server clock is
    // refused.
    if (mode_.Kind == TRegistrationKind::Booking &&
        RequireCoreDM().ServerNow() > row_.FieldByName(QStringLiteral("VAE11")).AsDateTime())
        return TRegistrationRefusal{QString(), QStringLiteral("预约登记，预约日期不能小于当前日期！")};
    if (admission::Parameter(116) == QLatin1String("1") &&
        row_.FieldByName(QStringLiteral("BCE03A")).AsString().trimmed().isEmpty())
        return TRegistrationRefusal{QStringLiteral("BCE03A"), QStringLiteral("门诊医生不能为空！")};
    return std::nullopt;
}

void TRegistrationRecord::AfterRegistration() {
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    // Uses currentVisitId_, which Save or TakeOverBooking sets; before either runs it is 0.
    query->SetSql(QStringLiteral("Exec QNInterface_HpRegistration_After :VAE01 , :Status "));
    query->Parameters().ByName(QStringLiteral("VAE01")).SetInteger(currentVisitId_);
    query->Parameters().ByName(QStringLiteral("Status")).SetInteger(0);
    RequireCoreDM().ExecQuery(*query, false, 0, QString(), true, true, false);
}

void TRegistrationRecord::TakeIdentityCard(const IQNIDCardInfo& card, bool withName) {
    // Kept even when the card matches a known patient, so CheckTypedBirthDate and SaveIdentityCard
    // can use it later.
    card_ = card;
    // A known patient in append mode is loaded from the database. The card then fills only an
    // address or nation that the patient record left empty.
    if (card.PatientId > 0 && mode_.Appending()) {
        LoadPatient(card.PatientId);
        // LoadPatient has posted, so the row is reopened for the two card fields.
        row_.Edit();
        for (const auto& [field, value] :
             {std::pair{"VAE57", card.Address}, std::pair{"ABQ02", card.Nation}}) {
            TMemField& target = row_.FieldByName(QString::fromLatin1(field));
            if (target.AsString().trimmed().isEmpty())
                target.SetAsString(value);
        }
        row_.Post();
        return;
    }
    BeginEdit();
    // The name is overwritten only when the caller asks; the identity number always is.
    if (withName)
        SetValue(QStringLiteral("VAA05"), card.Name);
    SetValue(QStringLiteral("VAA15"), card.IdNumber);
    // What the hospital's identity service knows of the number; the card's own data goes over it.
    for (const auto& [field, value] : LookUpIdentityNumber(card.IdNumber)) {
        if (field == QLatin1String("VAA12")) {
            // Only the first ten characters are parsed, so a value with a time after the date
            // still gives its date. An unparsable value leaves birth date, age and unit alone.
            const QDate birth = QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd"));
            if (birth.isValid())
                SetBirthDate(QDateTime(birth, QTime(0, 0)));
        } else if (!value.isEmpty()) {
            SetValue(field, value);
        }
    }
    if (card.BirthDate.isValid())
        SetBirthDate(QDateTime(card.BirthDate, QTime(0, 0)));
    // Sex is always written, as the card's number in text, even when the identity service gave
    // one.
    SetValue(QStringLiteral("ABW01"), QString::number(card.Sex));
    if (!card.Nation.isEmpty())
        SetValue(QStringLiteral("ABQ02"), card.Nation);
    if (!card.Address.isEmpty())
        SetValue(QStringLiteral("VAE57"), card.Address);
    row_.Post();
}

void TRegistrationRecord::SaveIdentityCard() {
    // Does nothing until a card was read and the record has a patient id. For a new patient that
    // id exists only after Save writes it back, so this call must follow Save.
    if (!card_ || patientId_ <= 0)
        return;
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(QStringLiteral("Exec QNPatient_VAB1_Update :VAA01 , :VAB02 , :VAB03 , :VAB04, :VAB05"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("VAA01")).SetInteger(patientId_);
    p.ByName(QStringLiteral("VAB02")).Set(card_->Photo, qndb::FieldType::Blob);
    p.ByName(QStringLiteral("VAB03")).SetText(card_->Authority);
    // Validity dates are sent at midnight of the card's day.
    p.ByName(QStringLiteral("VAB04")).SetDateTime(QDateTime(card_->ValidFrom, QTime(0, 0)));
    p.ByName(QStringLiteral("VAB05")).SetDateTime(QDateTime(card_->ValidTo, QTime(0, 0)));
    RequireCoreDM().ExecQuery(*query, false, 0, QStringLiteral("身份证信息"), false, true, false);
}

void TRegistrationRecord::DepartmentPicked(int previousDepartment) {
    // Picking the same department again keeps the ward. A different department clears ward id and
    // name, because the ward list is filtered by department.
    if (row_.FieldByName(QStringLiteral("BCK01B")).AsInteger() == previousDepartment)
        return;
    BeginEdit();
    SetValue(QStringLiteral("BCK01A"), QVariant());
    SetValue(QStringLiteral("InWard"), QVariant());
    row_.Post();
}

bool TRegistrationRecord::CategoryPicked(bool socialInsurance) {
    // The fee class is refreshed first. The result is true only for social insurance when
    // parameter 132 is empty or "0".
    TakeCategoryFeeClass();
    const QString unlimited = admission::Parameter(132);
    return socialInsurance && (unlimited.isEmpty() || unlimited == QLatin1String("0"));
}

void TRegistrationRecord::TakeCategoryFeeClass() {
    // A member lock, or user parameter 18 other than "1", leaves ABC02 untouched.
    if (memberLock_ || QnApplication().ReadUserParameter(9999, 9999, 18, 1).trimmed() != QLatin1String("1"))
        return;
    const QString category = row_.FieldByName(QStringLiteral("BDP02")).AsString().trimmed();
    TCoreDM& dm = RequireCoreDM();
    QString feeClass;
    dm.QueryValue(dm.GetScriptFmt(5240, {qn::QuotedStr(category)}), QStringLiteral("ABC02"), false, QString(),
                  feeClass);
    BeginEdit();
    // A category with no fee class clears ABC02 rather than keeping the old one.
    SetValue(QStringLiteral("ABC02"), feeClass.isEmpty() ? QVariant() : QVariant(feeClass));
    row_.Post();
}

void TRegistrationRecord::RefreshCreditValues() {
    const QString category = row_.FieldByName(QStringLiteral("BDP02")).AsString().trimmed();
    // Needs both a ward and a category; otherwise the stored values stay.
    if (row_.FieldByName(QStringLiteral("BCK01A")).AsInteger() <= 0 || category.isEmpty())
        return;
    TMemTable values;
    RequireCoreDM().OpenScriptFmtToTable(values, {qn::QuotedStr(category)}, 3162, false, true, false);
    BeginEdit();
    for (const char* name : {"BEP05", "BEP06"}) {
        const QString field = QString::fromLatin1(name);
        // With no answer, both fields are set to a default-constructed Money rather than left as
        // they were. A field the row lacks is skipped.
        const qn::Money value = values.IsEmpty() ? qn::Money() : values.FieldByName(field).AsMoney();
        if (TMemField* target = row_.FindField(field))
            target->SetAsMoney(value);
    }
    row_.Post();
}

void TRegistrationRecord::TakePovertyReliefCategory() {
    const QString category = PovertyReliefCategory(row_.FieldByName(QStringLiteral("VAA15")).AsString(),
                                                   row_.FieldByName(QStringLiteral("VAA05")).AsString());
    // An empty answer keeps the category already in the record.
    if (category.isEmpty())
        return;
    BeginEdit();
    SetValue(QStringLiteral("BDP02"), category);
    row_.Post();
}

TRegistrationNotice TRegistrationRecord::Notice() const {
    return {patientId_, currentVisitId_, row_.FieldByName(QStringLiteral("VAA15")).AsString().trimmed()};
}

bool TRegistrationRecord::IsRegistered(int vaa01) {
    TMemTable open;
    // Any row from script 1135 counts as registered.
    RequireCoreDM().OpenScriptFmtToTable(open, {vaa01}, 1135, false, true, false);
    return !open.IsEmpty();
}

std::optional<TBlackListMark> TRegistrationRecord::BlackListMark(int vaa01) {
    // No query is made for a patient id below 1.
    if (vaa01 <= 0)
        return std::nullopt;
    TMemTable mark;
    RequireCoreDM().OpenScriptFmtToTable(mark, {vaa01}, 5282, false, true, false);
    if (mark.IsEmpty())
        return std::nullopt;
    // The flag is true only when DoStyle is 2.
    return TBlackListMark{mark.FieldByName(QStringLiteral("VFD10")).AsString(),
                          mark.FieldByName(QStringLiteral("DoStyle")).AsInteger() == 2};
}

void TRegistrationRecord::TakeOverBooking(int vae01) {
    // Records the booking's visit as the current one, so Save's DiagId and the row's VAE01 both
    // name it.
    currentVisitId_ = vae01;
    BeginEdit();
    SetValue(QStringLiteral("VAE01"), vae01);
    row_.Post();
}

bool TRegistrationRecord::HasFees() const {
    const int vae01 = row_.FieldByName(QStringLiteral("VAE01")).AsInteger();
    // A visit not yet saved has no fees, and no query is made.
    if (vae01 <= 0)
        return false;
    TCoreDM& dm = RequireCoreDM();
    QString fees;
    dm.QueryValue(dm.GetScriptFmt(4166, {patientId_, vae01}), QStringLiteral("FeeNum"), false, QString(),
                  fees);
    // An empty or non-numeric FeeNum reads as 0.
    return fees.toInt() > 0;
}

int TRegistrationRecord::NumberHeldBy(const QString& number) const {
    // A blank number is never held. Otherwise the trimmed text and patientId_ go to script 1067,
    // and the holder's VAA01 is returned, or 0 when there is none.
    if (number.trimmed().isEmpty())
        return 0;
    TCoreDM& dm = RequireCoreDM();
    QString holder;
    dm.QueryValue(dm.GetScriptFmt(1067, {qn::QuotedStr(number.trimmed()), patientId_}),
                  QStringLiteral("VAA01"), false, QString(), holder);
    return holder.toInt();
}

QString TRegistrationRecord::BuildSaveXml(IQNXMLDocument& doc) {
    DataSetToXml(row_, doc, QStringLiteral("/Root/VAE1"), QStringLiteral("Item"), true, 1);
    QnRef<IQNXMLNode> item;
    // When the Item node is not found, the extra attributes are skipped and the XML written so far
    // is still returned.
    if (qn::Succeeded(doc.SelectNode(QStringLiteral("/Root/VAE1/Item "), item)) && item) {
        // The record is the whole visit: an empty field is sent empty, so the database clears it
        // rather than keeping what was there.
        for (int i = 0; i < row_.FieldCount(); ++i) {
            if (!RecordXmlValue(row_.Field(i)))
                SetXmlAttribute(*item, row_.Field(i).FieldName(), QString());
        }
        // The outpatient visit and booking ids travel as attributes, not as record fields.
        SetXmlAttribute(*item, QStringLiteral("VAC01"), QString::number(outpatientVisitId_));
        SetXmlAttribute(*item, QStringLiteral("SCF01"), QString::number(mode_.BookingId));
    }
    return DocumentXml(doc);
}

QString TRegistrationRecord::SaveStatement() {
    return QStringLiteral(
        "Exec QNPatient_VAE1_Update :Xml, :PriKey out, :VBL01 out, :DiagId, :EmpId, :EmpDept, "
        ":FAA01,\r\n:EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , \r\n :VAA01 "
        "out, :VAA04 out, :VBO01 out , :ATTRS , :ATTRS_Patient");
}

TSiteCheck TRegistrationRecord::CheckNamedQuery() {
    TMemTable answer;
    Report_Query::RunByName(&answer, QStringLiteral("QN.S.BeforeInhosCheck"),
                            QStringLiteral("VAA01=%1\r\nVAE01=%2")
                                .arg(patientId_)
                                .arg(row_.FieldByName(QStringLiteral("VAE01")).AsInteger()),
                            false);
    // No answer gives a default-constructed check.
    if (!answer.Active() || answer.IsEmpty())
        return {};
    return SiteCheckOf(answer.FieldByName(QStringLiteral("DoStyle")).AsInteger(),
                       answer.FieldByName(QStringLiteral("ShowInfo")).AsString());
}

TSiteCheck TRegistrationRecord::CheckBeforeRegistration() {
    // Pending edits are posted first, so the XML carries them and BeforePost has run.
    if (row_.Editing())
        row_.Post();
    TQnApplication& gateway = QnApplication();
    QnRef<IQNXMLDocument> doc = gateway.NewXmlDocument();
    const QString xml = BuildSaveXml(*doc);
    bool written = false;
    // Whether the file in the work folder was written is not checked.
    doc->SaveToFile(QDir(gateway.GetPathInfo().WorkFolder).filePath(QStringLiteral("VAE1Before.XML")),
                    written);
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(QStringLiteral(
        "Exec QNInterface_InHosRegistration_Before :Xml , :VAE01, :AType , :DoStyle out , :MsgInfo out "));
    query->Parameters().ByName(QStringLiteral("Xml")).SetText(xml);
    query->Parameters()
        .ByName(QStringLiteral("VAE01"))
        .SetInteger(row_.FieldByName(QStringLiteral("VAE01")).AsInteger());
    // AType is always 1 here.
    query->Parameters().ByName(QStringLiteral("AType")).SetInteger(1);
    RequireCoreDM().ExecQuery(*query, false, 0, QString(), true, true, false);
    return SiteCheckOf(query->Parameters().ByName(QStringLiteral("DoStyle")).value.toInt(),
                       query->Parameters().ByName(QStringLiteral("MsgInfo")).value.toString());
}

QString TRegistrationRecord::DuplicateFilter() const {
    // Only a new visit for a patient not yet identified is screened; every other case gets an
    // empty filter.
    if (!mode_.Appending() || patientId_ > 0)
        return QString();
    return DuplicatePatientFilter(QnApplication().ReadUserParameter(9999, 9999, 108, 1), row_);
}

QString admission::Parameter(int no, const QString& def) {
    const QString value = QnApplication().ReadUserParameter(admission::ProductId, admission::ModuleId, no, 1);
    // A value that is blank after trimming falls back to def.
    return value.trimmed().isEmpty() ? def : value.trimmed();
}

TRegistrationRecord::TSaved TRegistrationRecord::Save() {
    BeginEdit();
    // Empties each code whose name text is blank. For example, an emptied InDept clears BCK01B,
    // and an emptied BAQ03 clears both BAQ01 and BAQ02.
    for (const auto& [code, name] : kCodeOfName) {
        const TMemField* text = row_.FindField(QString::fromLatin1(name));
        if (text && text->AsString().trimmed().isEmpty())
            SetValue(QString::fromLatin1(code), QVariant());
    }
    row_.Post();

    TQnApplication& gateway = QnApplication();
    QnRef<IQNXMLDocument> doc = gateway.NewXmlDocument();
    const QString xml = BuildSaveXml(*doc);
    bool written = false;
    doc->SaveToFile(QDir(gateway.GetPathInfo().WorkFolder).filePath(QStringLiteral("VAE1.XML")), written);

    bool lengthOk = false;
    // Parameter 109 defaults to "1", and text that is not a number also sends 1 as WardNoLen.
    const int length = admission::Parameter(109, QStringLiteral("1")).toInt(&lengthOk);
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(SaveStatement());
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("Xml")).SetText(xml);
    p.ByName(QStringLiteral("DiagId")).SetInteger(currentVisitId_);
    p.ByName(QStringLiteral("EmpId")).SetInteger(QNUserInfo::EmpId());
    p.ByName(QStringLiteral("EmpDept")).SetInteger(QNUserInfo::DeptId());
    p.ByName(QStringLiteral("FAA01")).SetInteger(0);
    p.ByName(QStringLiteral("EmpCode")).SetText(QNUserInfo::EmpNo());
    p.ByName(QStringLiteral("EmpName")).SetText(QNUserInfo::EmpName(), 20);
    // WorkStation is the number of the CallType.
    p.ByName(QStringLiteral("WorkStation")).SetInteger(int(mode_.CallType));
    p.ByName(QStringLiteral("WardNoLen")).SetInteger(lengthOk ? length : 1);
    p.ByName(QStringLiteral("WarNoPre")).SetText(admission::Parameter(110));
    p.ByName(QStringLiteral("ATTRS")).SetText(row_.FieldByName(QStringLiteral("ATTRS")).AsString());
    p.ByName(QStringLiteral("ATTRS_Patient"))
        .SetText(row_.FieldByName(QStringLiteral("ATTRS_Patient")).AsString());
    // These five are set in-out so the procedure's answers can be read back below.
    for (const char* out : {"PriKey", "VBL01", "VAA01", "VAA04", "VBO01"})
        p.ByName(QString::fromLatin1(out)).direction = qndb::ParamDirection::InOut;
    RequireCoreDM().ExecQuery(*query, false, 14, QStringLiteral("入院登记"), true, true, false);

    TSaved saved;
    saved.VisitId = p.ByName(QStringLiteral("PriKey")).value.toInt();
    saved.PatientId = p.ByName(QStringLiteral("VAA01")).value.toInt();
    saved.InpatientNumber = p.ByName(QStringLiteral("VAA04")).value.toString();
    // Only a new visit takes the ids back into the row and patientId_; a modified visit only
    // updates currentVisitId_.
    if (mode_.Appending()) {
        patientId_ = saved.PatientId;
        row_.Edit();
        SetValue(QStringLiteral("VAE01"), saved.VisitId);
        SetValue(QStringLiteral("VAA01"), saved.PatientId);
        SetValue(QStringLiteral("VAA04"), saved.InpatientNumber);
        SetValue(QStringLiteral("VBO01"), p.ByName(QStringLiteral("VBO01")).value);
        row_.Post();
    }
    currentVisitId_ = saved.VisitId;
    return saved;
}
