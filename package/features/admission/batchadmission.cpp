/*
 * Collects patients for bulk admission from identity and insurance cards and admits each of them
 * with one shared department, ward and diagnosis. patients_ holds the list, shaped by script 18309
 * plus a sex name column and a refusal reason column; data_ holds a single row of the shared
 * choices, filled through the pickers. Open must run first, since the other methods read fields it
 * adds. AdmitAll builds a TRegistrationRecord per row, deletes the rows admitted and keeps the
 * refused ones with their reason, and TBatchReport turns the outcome into the message text.
 */
#include "package/features/admission/batchadmission.h"

#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/recordxml.h"
#include "package/db/commonutil.h"
#include "package/db/coredm.h"
#include "package/features/admission/insuranceregistration.h"
#include "package/features/insurance/siadapter.h"
#include "package/features/insurance/sirecords.h"

namespace {

constexpr int Listed = 0x180001;

// These helpers read the current row by Latin-1 field name; Text trims, so a blank field counts as
// empty.
QString Text(const TMemTable& table, const char* field) {
    return table.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}

int Number(const TMemTable& table, const char* field) {
    return table.FieldByName(QString::fromLatin1(field)).AsInteger();
}

void Set(TMemTable& table, const char* field, const QVariant& value) {
    table.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

// The name's input codes of kinds 1 (pinyin) and 2 (wubi).
void SetInputCodes(TMemTable& row, const QString& name) {
    for (const auto& [field, kind] : {std::pair{"ABBRP", 1}, std::pair{"ABBRW", 2}}) {
        QString code;
        CommonUtil().InputCode(name, kind, code, false);
        Set(row, field, code);
    }
}

// The age and its unit a birth date gives (mode 0).
void SetBirthDate(TMemTable& row, const QDate& birth) {
    // The birth time is midnight; the date, age and unit are written together so the three fields
    // agree.
    int age = 0;
    QString unit;
    RequireCoreDM().CalcAge(age, unit, QDateTime(birth, QTime(0, 0)), 0);
    Set(row, "VAA12", QDateTime(birth, QTime(0, 0)));
    Set(row, "VAA10", age);
    Set(row, "AAU01", unit);
}

QString NameOf(const TMemTable& row) {
    const QString name = Text(row, "VAA05");
    return name.isEmpty() ? QStringLiteral("(无姓名)") : name;
}

} // namespace

QString TBatchReport::Summary() const {
    // Success is announced only when nobody was refused. With 3 admitted and 1 refused, the text
    // is "入院3人，未入院1人。", then the refused heading and one "name：reason" line.
    QString text = Refused.isEmpty() ? QStringLiteral("保存成功。\n") : QString();
    text += QStringLiteral("入院%1人，未入院%2人。").arg(Admitted.size()).arg(Refused.size());
    if (!Refused.isEmpty())
        text += QStringLiteral("\n未入院：");
    for (const TBatchRefused& r : Refused)
        text += QStringLiteral("\n%1：%2").arg(r.Name, r.Reason);
    return text;
}

QString TBatchReport::Details() const {
    if (Admitted.isEmpty())
        return QString();
    QString text = QStringLiteral("已入院：");
    for (const TBatchAdmitted& a : Admitted) {
        text += QStringLiteral("\n%1 住院号%2").arg(a.Name, a.InpatientNumber);
        if (!a.Note.isEmpty())
            text += QStringLiteral(" (%1)").arg(a.Note);
    }
    return text;
}

QString TBatchReport::Text() const {
    const QString details = Details();
    return details.isEmpty() ? Summary() : Summary() + u'\n' + details;
}

// The hook runs on every Post of the list, so ABW02 follows ABW01 for rows from cards and from the
// database alike.
TBatchAdmission::TBatchAdmission() {
    // The list shows the sex by name.
    patients_.BeforePost = [](TMemTable& row) { Set(row, "ABW02", SexName(Text(row, "ABW01"))); };
}

QString SexName(const QString& code) {
    if (code == u"0")
        return QStringLiteral("未知");
    if (code == u"1")
        return QStringLiteral("男");
    if (code == u"2")
        return QStringLiteral("女");
    return code;
}

void TBatchAdmission::Open() {
    TMemTable shape;
    // The script is used here only for its field definitions, which the list takes before gaining
    // ABW02 and Reason.
    RequireCoreDM().OpenScriptFmtToTable(shape, {-1}, 18309, false, true, false);
    patients_.Close();
    patients_.SetFieldDefs(shape.FieldDefs());
    patients_.AddField(QStringLiteral("ABW02"), ftString, 16);
    patients_.AddField(QStringLiteral("Reason"), ftString, 500);
    patients_.Open();

    data_.Close();
    data_.ClearFields();
    for (const char* id : {"BCK01C", "BCK01D", "BAK01C"})
        data_.AddField(QString::fromLatin1(id), ftInteger);
    for (const char* text : {"BCK03C", "BCK03D", "BAK05C", "BCE02C", "BCE03C"})
        data_.AddField(QString::fromLatin1(text), ftString, 128);
    data_.AddField(QStringLiteral("VAE83"), ftString, 500);
    data_.Open();
    // One empty row is posted so that the pickers and MissingData always have a current row.
    data_.Append();
    data_.Post();
}

const QList<TRecordPicker>& TBatchAdmission::Pickers() {
    // Each picker fills an id and a name field of data_. The ward list gets the chosen
    // department's id as its argument and the diagnosis list a quoted "D". BCE02C has no picker of
    // its own and is filled together with BCE03C.
    static const QList<TRecordPicker> pickers = {
        {QStringLiteral("BCK03C"), 622, Listed, {}, {{"BCK01", "BCK01C", true}, {"BCK03", "BCK03C"}}},
        {QStringLiteral("BCK03D"),
         2026,
         Listed,
         {},
         {{"BCK01", "BCK01D", true}, {"BCK03", "BCK03D"}},
         [](const TMemTable& data) { return TArgList{Number(data, "BCK01C")}; }},
        {QStringLiteral("BAK05C"),
         624,
         Listed,
         {},
         {{"BAK01", "BAK01C", true}, {"BAK05", "BAK05C"}},
         [](const TMemTable&) { return TArgList{qn::QuotedStr(QStringLiteral("D"))}; }},
        {QStringLiteral("BCE03C"), 623, Listed, {}, {{"BCE02", "BCE02C"}, {"BCE03", "BCE03C"}}},
    };
    return pickers;
}

const TRecordPicker* TBatchAdmission::PickerOf(const QString& row) {
    for (const TRecordPicker& picker : Pickers()) {
        if (picker.row == row)
            return &picker;
    }
    return nullptr;
}

bool TBatchAdmission::MayPick(const QString& row) const {
    if (!PickerOf(row))
        return false;
    return row != u"BCK03D" || Number(data_, "BCK01C") > 0;
}

void TBatchAdmission::DepartmentPicked(int previousDepartment) {
    // Picking the same department again keeps the ward; a different one clears the ward's id and
    // name, which came from the old department's list.
    if (Number(data_, "BCK01C") == previousDepartment)
        return;
    data_.Edit();
    Set(data_, "BCK01D", QVariant());
    Set(data_, "BCK03D", QVariant());
    data_.Post();
}

// A person listed already becomes the current row instead of being listed twice: admitting the
// list would otherwise register the same person twice.
bool TBatchAdmission::ShowListed(const QString& field, const QVariant& value) {
    // Blank values and "0" are not searched: card rows carry VAA01 0, so a search for 0 would land
    // on any of them. A match makes that row current.
    if (value.isNull() || value.toString().trimmed().isEmpty() || value.toString() == u"0")
        return false;
    return patients_.Locate(field, value);
}

bool TBatchAdmission::AddRegistered(int vaa01) {
    if (ShowListed(QStringLiteral("VAA01"), vaa01))
        return true;
    TMemTable stored;
    RequireCoreDM().OpenScriptFmtToTable(stored, {vaa01}, 18309, false, true, false);
    // An id the database does not know gives false, and the caller then treats the card as a new
    // person.
    if (stored.IsEmpty())
        return false;
    patients_.Append();
    // Only fields present in both tables are copied.
    for (int i = 0; i < stored.FieldCount(); ++i) {
        const TMemField& field = stored.Field(i);
        if (TMemField* target = patients_.FindField(field.FieldName()))
            target->SetValue(field.Value());
    }
    patients_.Post();
    return true;
}

void TBatchAdmission::AppendCardRow() {
    patients_.Append();
    // VAA01 0 marks a person not registered yet. The row is left in insert state for the caller to
    // fill and post.
    Set(patients_, "VAA01", 0);
}

void TBatchAdmission::TakeIdentityCard(const IQNIDCardInfo& card) {
    // Order: the registered id on the card first, then the same identity number already listed,
    // then a new row. Without a birth date, the card's age is taken in unit "Y".
    if (card.PatientId > 0 && AddRegistered(card.PatientId))
        return;
    if (ShowListed(QStringLiteral("VAA15"), card.IdNumber))
        return;
    AppendCardRow();
    Set(patients_, "VAA05", card.Name);
    Set(patients_, "ABW01", QString::number(card.Sex));
    if (card.BirthDate.isValid()) {
        SetBirthDate(patients_, card.BirthDate);
    } else {
        Set(patients_, "VAA10", card.Age);
        Set(patients_, "AAU01", QStringLiteral("Y"));
    }
    Set(patients_, "VAA15", card.IdNumber);
    Set(patients_, "ABQ02", card.Nation);
    Set(patients_, "VAA28", card.Address);
    SetInputCodes(patients_, card.Name);
    patients_.Post();
}

void TBatchAdmission::TakeInsuranceCard(TPersonalInfo& person, const QString& cardNo) {
    const auto value = [&](const char* name) -> TMemField& {
        return person.FieldByName(QString::fromLatin1(name));
    };
    TMemTable found;
    RequireCoreDM().OpenScriptFmtToTable(found, {qn::QuotedStr(cardNo.trimmed())}, 18311, false, true, false);
    if (!found.IsEmpty() && Number(found, "VAA01") >= 1 && AddRegistered(Number(found, "VAA01")))
        return;
    if (ShowListed(QStringLiteral("IAK05"), cardNo.trimmed()) == false) {
        const QString idNumber = value("IDNumber").AsString().trimmed();
        // A row read from an identity card, with no insurance number and the same identity number,
        // is the same person and is completed instead of being listed twice.
        const bool currentIsHis = !patients_.IsEmpty() && Text(patients_, "IAK05").isEmpty() &&
                                  !idNumber.isEmpty() && Text(patients_, "VAA15") == idNumber;
        if (!currentIsHis && !ShowListed(QStringLiteral("VAA15"), idNumber))
            AppendCardRow();
    }
    // A row found by ShowListed needs Edit; a row from AppendCardRow is already in insert state.
    if (!patients_.Editing())
        patients_.Edit();
    Set(patients_, "IAK05", cardNo.trimmed());
    // Only fields the insurance card supplies overwrite the row, and a birth date wins over an
    // age.
    if (!value("PtName").IsNull()) {
        Set(patients_, "VAA05", value("PtName").AsString());
        SetInputCodes(patients_, value("PtName").AsString());
    }
    if (!value("Sex").IsNull())
        Set(patients_, "ABW01", value("Sex").AsString());
    if (!value("BirthDay").IsNull()) {
        SetBirthDate(patients_, value("BirthDay").AsDateTime().date());
    } else if (!value("Age").IsNull()) {
        Set(patients_, "VAA10", value("Age").AsInteger());
    }
    for (const auto& [from, to] :
         {std::pair{"IDNumber", "VAA15"}, std::pair{"Folk", "ABQ02"}, std::pair{"Address", "VAA28"}}) {
        if (!value(from).IsNull())
            Set(patients_, to, value(from).AsString());
    }
    patients_.Post();
}

namespace {

QString ReaderError(IQNIDCard& reader, const QString& otherwise) {
    QString error;
    reader.GetLastError(error);
    return error.trimmed().isEmpty() ? otherwise : error;
}

} // namespace

bool TBatchAdmission::ReadIdentityCard(IQNIDCard& reader) {
    bool ready = false;
    if (reader.IsReady(ready) != qn::QN_OK || !ready)
        throw EQnError(ReaderError(reader, QStringLiteral("读卡器未就绪。")));
    IQNIDCardInfo card;
    const qn::HResult read = reader.Read(-1, card);
    // QN_FALSE is not an error: the call answers false and nothing is added.
    if (read == qn::QN_FALSE)
        return false;
    if (read != qn::QN_OK)
        throw EQnError(ReaderError(reader, QStringLiteral("读卡失败。")));
    TakeIdentityCard(card);
    return true;
}

bool TBatchAdmission::ReadInsuranceCard(int institution) {
    if (institution < 1)
        throw EQnError(QStringLiteral("请选择保险机构。"));
    TPersonalInfo person;
    person.Edit();
    person.FieldByName(QStringLiteral("Location")).SetAsInteger(2);
    person.Post();
    TIAR1Helper registration;
    QnRef<IQNXMLDocument> request = InsuranceDocument();
    person.WriteToXml(*request);
    registration.WriteToXml(*request);
    QString xml = DocumentXml(*request);
    TQNSIAdapter& adapter = SIAdapter();
    const int result = adapter.Execute(100210, institution, xml);
    // Answer 3 raises the adapter's error and any answer other than 1 gives false. Only answer 1
    // parses the reply from xml as Execute left it.
    if (result == 3)
        throw EQnError(adapter.LastError());
    if (result != 1)
        return false;
    QnRef<IQNXMLDocument> reply = InsuranceDocument(xml);
    person.ReadFromXml(*reply);
    registration.ReadFromXml(*reply);
    TakeInsuranceCard(person, registration.InsuranceNo());
    return true;
}

std::optional<TRegistrationRefusal> TBatchAdmission::MissingData() const {
    const std::tuple<const char*, const char*, const char*> required[] = {
        {"BCK01C", "BCK03C", "入院科室不能为空。"},
        {"BCK01D", "BCK03D", "入院病区不能为空。"},
        {"BAK01C", "BAK05C", "入院诊断不能为空。"},
    };
    for (const auto& [id, row, text] : required) {
        // Checked in the order department, ward, diagnosis. The first pair with no id above 0 or
        // no name is refused, pointing at its name field; the BCE fields and VAE83 are optional.
        if (Number(data_, id) < 1 || Text(data_, row).isEmpty())
            return TRegistrationRefusal{QString::fromLatin1(row), QString::fromUtf8(text)};
    }
    return std::nullopt;
}

void TBatchAdmission::RefuseEmptyList() const {
    // AdmitAll does not call this; on an empty list it just reports nobody admitted.
    if (patients_.IsEmpty())
        throw EQnError(QStringLiteral("请先读卡添加需要入院的病人。"));
}

void TBatchAdmission::FillNewPatient(TRegistrationRecord& record) const {
    for (const auto& [from, to] :
         {std::pair{"VAA05", "VAA05"}, std::pair{"ABW01", "ABW01"}, std::pair{"VAA15", "VAA15"},
          std::pair{"ABQ02", "ABQ02"}, std::pair{"VAA28", "VAE57"}, std::pair{"ABBRP", "ABBRP"},
          std::pair{"ABBRW", "ABBRW"}}) {
        const TMemField& field = patients_.FieldByName(QString::fromLatin1(from));
        if (!field.IsNull())
            record.SetValue(QString::fromLatin1(to), field.Value());
    }
    // When no stored birth date is taken, the age goes to VAE46, with unit "Y" if none was
    // recorded.
    if (!record.TakeStoredBirthDate(patients_.FieldByName(QStringLiteral("VAA12")))) {
        record.SetValue(QStringLiteral("VAE46"), patients_.FieldByName(QStringLiteral("VAA10")).Value());
        const QString unit = Text(patients_, "AAU01");
        record.SetValue(QStringLiteral("AAU01"), unit.isEmpty() ? QStringLiteral("Y") : unit);
    }
}

void TBatchAdmission::FillAdmissionData(TRegistrationRecord& record) const {
    const std::pair<const char*, const char*> copies[] = {
        {"BCK01C", "BCK01B"}, {"BCK03C", "InDept"}, {"BCK01D", "BCK01A"},
        {"BCK03D", "InWard"}, {"BAK01C", "BAK01C"}, {"BAK05C", "BAK05C"},
        {"BCE02C", "BCE02C"}, {"BCE03C", "BCE03C"}, {"VAE83", "VAE83"}};
    // Each patient gets the same shared choices, nulls included.
    for (const auto& [from, to] : copies)
        record.SetValue(QString::fromLatin1(to), data_.FieldByName(QString::fromLatin1(from)).Value());
}

namespace {

// The hospital's own checks before a registration: one that stops, or would ask the clerk, keeps
// the patient out of the batch with its text (he is admitted on his own, where he can be asked).
void RefuseBySiteCheck(const TSiteCheck& check) {
    if (check.Verdict == TSiteCheck::Stop || check.Verdict == TSiteCheck::Ask)
        throw EQnError(check.Text);
}

} // namespace

TBatchAdmitted TBatchAdmission::AdmitCurrent() {
    const int vaa01 = Number(patients_, "VAA01");
    // Only a registered patient is checked for an existing registration or the black list; card
    // rows with VAA01 0 skip both.
    if (vaa01 > 0) {
        if (TRegistrationRecord::IsRegistered(vaa01))
            throw EQnError(QStringLiteral("该病人已经登记！"));
        if (const std::optional<TBlackListMark> mark = TRegistrationRecord::BlackListMark(vaa01);
            mark && mark->Refuses)
            throw EQnError(QStringLiteral("当前病人为黑名单病人：") + mark->Reason);
    }
    TRegistrationRecord record;
    record.Mode() =
        ModeForPackage(QStringLiteral("Append"), TRegistrationKind::Admission, TVisitKind::Inpatient, 0);
    record.NewVisitRecord();
    if (vaa01 > 0)
        record.LoadPatient(vaa01);
    record.BeginEdit();
    if (vaa01 <= 0)
        FillNewPatient(record);
    FillAdmissionData(record);
    record.Row().Post();
    // Every refusal and site check raises before Save, so a refused patient never reaches Save.
    if (const std::optional<TRegistrationRefusal> refusal = record.SaveRefusal())
        throw EQnError(refusal->Text);
    RefuseBySiteCheck(record.CheckNamedQuery());
    if (admission::Parameter(138) == QLatin1String("1"))
        RefuseBySiteCheck(record.CheckBeforeRegistration());
    TBatchAdmitted admitted;
    // A failure in Save itself propagates, and AdmitAll lists that patient as refused.
    const TRegistrationRecord::TSaved saved = record.Save();
    admitted.InpatientNumber = saved.InpatientNumber;
    admitted.VisitId = saved.VisitId;
    // The stay is saved whatever the hospital's hook after it says; its failure is reported.
    try {
        record.AfterRegistration();
    } catch (const std::exception& e) {
        admitted.Note = QString::fromUtf8(e.what());
    }
    return admitted;
}

TBatchReport TBatchAdmission::AdmitAll(const std::function<void(int done, int total)>& progress) {
    TBatchReport report;
    // The count is taken once, and each pass either deletes the current row or steps past it. No
    // Next follows Delete, so the loop relies on Delete leaving the following row current.
    const int total = patients_.RecordCount();
    patients_.DisableControls();
    patients_.First();
    for (int done = 1; done <= total; ++done) {
        // The name is read first, because an admitted row is deleted.
        const QString name = NameOf(patients_);
        try {
            TBatchAdmitted admitted = AdmitCurrent();
            admitted.Name = name;
            report.Admitted.append(admitted);
            patients_.Delete();
        } catch (const std::exception& e) {
            const QString reason = QString::fromUtf8(e.what());
            report.Refused.append({name, reason});
            // The refused row stays with its reason and Next moves on. With three rows and the
            // second refused, one row remains after the loop.
            patients_.Edit();
            Set(patients_, "Reason", reason);
            patients_.Post();
            patients_.Next();
        }
        if (progress)
            progress(done, total);
    }
    patients_.EnableControls();
    // The list returns to its first row, which is the first refused patient if any remain.
    patients_.First();
    return report;
}
