/*
 * Connects the visit record to the insurance adapter through a registration helper (iar_) held
 * beside the TRegistrationRecord. Reading a card copies the record into the registration, sends
 * the person and the registration as one XML document to adapter function 100210, and then applies
 * the reply in a fixed order: insurance fields into the record, the card's person bound to a
 * patient, the category offered, and the person's fields written last. After the save,
 * RegisterAdmission stores the registration, puts its id into the record's IAR01, and sends the
 * visit and the registration to function 100601. The check and self-pay methods read the same
 * record row and database scripts. Every change to the record goes through Edit and Post on that
 * row.
 */
#include "package/features/admission/insuranceregistration.h"

#include "host/api/iqnxmldocument.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/recordxml.h"
#include "package/db/coredm.h"
#include "package/features/admission/registrationnotices.h"
#include "package/features/admission/registrationrecord.h"
#include "package/features/insurance/siadapter.h"

// Starts from a new document with a "Root" root. When xml is given, it is loaded over that
// document. An empty xml leaves only the bare root, which is what requests start from. A failed
// load raises instead of returning a half-read reply.
QnRef<IQNXMLDocument> InsuranceDocument(const QString& xml) {
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    QnRef<IQNXMLNode> root;
    doc->NewRoot(QStringLiteral("Root"), root);
    if (!xml.isEmpty()) {
        bool ok = false;
        doc->LoadXml(xml, ok);
        if (!ok)
            throw EQnError(QStringLiteral("医保接口返回的XML无效."));
    }
    return doc;
}

namespace {
QnRef<IQNXMLDocument> NewDocument(const QString& xml = QString()) {
    return InsuranceDocument(xml);
}
} // namespace

// Every field of the registration that the visit record has too, by name.
void TInsuranceRegistration::FillRegistrationFromRecord() {
    // Fields are matched by name only. Registration fields the record lacks keep their current
    // value. Matching record values are copied whatever they hold, null included.
    TMemTable& row = record_.Row();
    iar_.Edit();
    for (int i = 0; i < iar_.Table().FieldCount(); ++i) {
        TMemField& field = iar_.Table().Field(i);
        if (const TMemField* source = row.FindField(field.FieldName()))
            field.SetValue(source->Value());
    }
    iar_.Post();
}

void TInsuranceRegistration::CopyRegistrationToRecord() {
    TMemTable& row = record_.Row();
    // Edit is called only from browse state, so an edit already open on the row is continued
    // rather than restarted. The Post at the end closes it either way.
    if (row.State() == dsBrowse)
        row.Edit();
    for (int i = 0; i < iar_.Table().FieldCount(); ++i) {
        const TMemField& field = iar_.Table().Field(i);
        TMemField* target = row.FindField(field.FieldName());
        // A null registration field leaves the record's value unchanged. VAA01 is never copied, so
        // the card cannot change which patient the record points at; BindPatient decides that.
        if (target && !field.IsNull() && field.FieldName() != QLatin1String("VAA01"))
            target->SetValue(field.Value());
    }
    row.Post();
}

void TInsuranceRegistration::FillRecordFromPerson(TPersonalInfo& person) {
    TMemTable& row = record_.Row();
    const auto value = [&](const char* name) -> TMemField& {
        return person.FieldByName(QString::fromLatin1(name));
    };
    row.Edit();
    // Each person field is applied only when the card returned it, so an absent value keeps what
    // is already in the record.
    if (!value("PtName").IsNull()) {
        // Emptied, the name's abbreviations are made anew when the record is posted.
        row.FieldByName(QStringLiteral("VAA05")).SetAsString(value("PtName").AsString());
        row.FieldByName(QStringLiteral("ABBRP")).Clear();
        row.FieldByName(QStringLiteral("ABBRW")).Clear();
    }
    if (!value("Sex").IsNull())
        row.FieldByName(QStringLiteral("ABW01")).SetAsString(value("Sex").AsString());
    // The birthday takes precedence. The age goes into VAE46 only when there is no birthday; for
    // example, a card with Age 40 and no BirthDay sets VAE46 to 40.
    if (!value("BirthDay").IsNull())
        record_.SetBirthDate(value("BirthDay").AsDateTime());
    else if (!value("Age").IsNull()) {
        row.FieldByName(QStringLiteral("VAE46")).SetAsInteger(value("Age").AsInteger());
    }
    // The remaining card fields map one to one onto record fields, and each is skipped when null.
    for (const auto& [from, to] :
         {std::pair{"IDNumber", "VAA15"}, std::pair{"Folk", "ABQ02"}, std::pair{"Address", "VAE62"}}) {
        if (!value(from).IsNull())
            row.FieldByName(QString::fromLatin1(to)).SetAsString(value(from).AsString());
    }
    // The work unit comes from the registration read from the card, not from the person. Only a
    // non-empty value replaces BAQ03.
    if (!iar_.WorkUnit().isEmpty())
        row.FieldByName(QStringLiteral("BAQ03")).SetAsString(iar_.WorkUnit());
    row.Post();
}

TInsuranceRegistration::TResult TInsuranceRegistration::ReadCard(TMemTable* institutions,
                                                                 const TInsuranceCardQuestions& questions) {
    TMemTable& row = record_.Row();
    // A value below 1 means no institution is chosen. The adapter's default is then stored in the
    // record before the card is read, so the later steps and the retry see it.
    int institution = row.FieldByName(QStringLiteral("IAA01")).AsInteger();
    if (institution < 1) {
        institution = TQNSIAdapter::DefaultInstitution(institutions);
        if (institution < 1)
            throw EQnError(QStringLiteral("请选择保险机构！"));
        row.Edit();
        row.FieldByName(QStringLiteral("IAA01")).SetAsInteger(institution);
        row.Post();
    }
    // The request's person carries the record's name, identity number and category, with Location
    // 2. The reply read at the end overwrites it.
    TPersonalInfo person;
    person.Edit();
    person.FieldByName(QStringLiteral("Location")).SetAsInteger(2);
    person.FieldByName(QStringLiteral("PtName")).SetValue(row.FieldByName(QStringLiteral("VAA05")).Value());
    person.FieldByName(QStringLiteral("IDNumber")).SetValue(row.FieldByName(QStringLiteral("VAA15")).Value());
    person.FieldByName(QStringLiteral("PtType")).SetValue(row.FieldByName(QStringLiteral("BDP02")).Value());
    person.Post();
    // The registration is refreshed from the record first, so the request carries the record's
    // current insurance fields.
    FillRegistrationFromRecord();
    QnRef<IQNXMLDocument> doc = NewDocument();
    person.WriteToXml(*doc);
    iar_.WriteToXml(*doc);
    QString xml = DocumentXml(*doc);
    TQNSIAdapter& adapter = SIAdapter();
    // Result codes as handled here: 1 is success, 3 raises the adapter's last error, 4 means the
    // card belongs to another institution, and 2 or any other code gives Cancelled. xml goes in as
    // the request and carries the reply back.
    int result = adapter.Execute(100210, institution, xml);
    if (result == 4) {
        // With result 4, the reply names the card's institution. If that is the institution just
        // tried, the method raises instead of retrying. Otherwise the record takes the new
        // institution and the card is read once more. That second result goes through the same
        // checks below, so a second 4 ends as Cancelled.
        iar_.ReadFromXml(*NewDocument(xml));
        if (iar_.InstitutionId() == institution)
            throw EQnError(QStringLiteral("读卡返回的机构与当前选择的机构一致，请检查。"));
        institution = iar_.InstitutionId();
        row.Edit();
        row.FieldByName(QStringLiteral("IAA01")).SetAsInteger(institution);
        row.Post();
        result = adapter.Execute(100210, institution, xml);
    }
    if (result == 3)
        throw EQnError(adapter.LastError());
    if (result == 2)
        return Cancelled;
    if (result != 1)
        return Cancelled;
    // One reply document fills both the person and the registration. The insurance fields reach
    // the record before binding, which may load another patient, and the person's fields are
    // written after it.
    QnRef<IQNXMLDocument> reply = NewDocument(xml);
    person.ReadFromXml(*reply);
    iar_.ReadFromXml(*reply);
    QnApplication().WriteLog(0, QStringLiteral("医保刷卡返回"), QStringLiteral("IAR1Helper"), FieldsText());
    CopyRegistrationToRecord();
    // When binding is not Done, the method stops here. The insurance fields already copied into
    // the record stay there.
    const TResult bound = BindPatient(person, questions);
    if (bound != Done)
        return bound;
    AskCategory(person, questions);
    FillRecordFromPerson(person);
    return Done;
}

// The numbers that name the person are masked in the log, as the identity number is.
QString TInsuranceRegistration::FieldsText() {
    QString text;
    for (int i = 0; i < iar_.Table().FieldCount(); ++i) {
        const TMemField& field = iar_.Table().Field(i);
        const QString name = field.FieldName();
        // IAK04 and IAK05 are masked like identity numbers; for example, an 18-character value
        // shows its first six characters, eight stars and its last four. Every other field appears
        // unchanged.
        const bool personal = name == QLatin1String("IAK04") || name == QLatin1String("IAK05");
        text += name + u'=' + (personal ? MaskedIdNumber(field.AsString()) : field.AsString()) + u';';
    }
    return text;
}

TInsuranceRegistration::TResult
TInsuranceRegistration::BindPatient(TPersonalInfo& person, const TInsuranceCardQuestions& questions) {
    TMemTable& row = record_.Row();
    // Both names are trimmed. They count as different only when both are non-empty, so a blank
    // name on either side never blocks binding.
    const QString name = row.FieldByName(QStringLiteral("VAA05")).AsString().trimmed();
    const QString cardName = person.FieldByName(QStringLiteral("PtName")).AsString().trimmed();
    const QString differs = QStringLiteral("当前病人姓名[%1]与医保返回姓名[%2]不同，").arg(name, cardName);
    const bool namesDiffer = !name.isEmpty() && !cardName.isEmpty() && name != cardName;
    // Outside append mode with search, the record keeps its patient. A different name is accepted
    // only when the name row is editable and the clerk answers yes; with no Ask callback, the
    // result is Refused.
    if (!record_.Mode().Appending() || !questions.SearchByNumber) {
        if (!namesDiffer)
            return Done;
        if (!questions.NameEditable)
            throw EQnError(differs + QStringLiteral("系统不允许绑定！"));
        return questions.Ask && questions.Ask(differs + QStringLiteral("确定要替换吗？")) ? Done : Refused;
    }
    // In append mode with search, the current visit id is reset to 0, then the patient is looked
    // up by the card's institution and insurance number. Without a PickPatient callback the
    // look-up gives 0.
    record_.SetCurrentVisitId(0);
    const int patient =
        questions.PickPatient ? questions.PickPatient(iar_.InstitutionId(), iar_.InsuranceNo()) : 0;
    if (patient > 0) {
        // A patient who is already registered is not loaded. The record's VAA01 is set to 0, the
        // registration is cleared, and the clerk is told.
        if (TRegistrationRecord::IsRegistered(patient)) {
            row.Edit();
            row.FieldByName(QStringLiteral("VAA01")).SetAsInteger(0);
            row.Post();
            iar_.Clear();
            if (questions.Tell)
                questions.Tell(QStringLiteral("该病人已经登记！"));
            return Refused;
        }
        record_.LoadPatient(patient);
        return Done;
    }
    // When no existing patient is found, the card's person is accepted unless the names differ. A
    // different name is refused here without asking.
    if (namesDiffer) {
        if (questions.Tell)
            questions.Tell(differs + QStringLiteral("系统不允许绑定！"));
        return Refused;
    }
    return Done;
}

void TInsuranceRegistration::AskCategory(TPersonalInfo& person, const TInsuranceCardQuestions& questions) {
    // Nothing changes when the card's category is empty or equals the record's.
    const QString category = person.FieldByName(QStringLiteral("PtType")).AsString().trimmed();
    if (category.isEmpty())
        return;
    TMemTable& row = record_.Row();
    const QString current = row.FieldByName(QStringLiteral("BDP02")).AsString().trimmed();
    if (current == category)
        return;
    // Replacing an existing category needs the clerk's yes; with no Ask callback, nothing changes.
    // An empty record category is filled without asking: card A against record B asks, while card
    // A against an empty record just sets A.
    if (!current.isEmpty() &&
        !(questions.Ask &&
          questions.Ask(
              QStringLiteral(
                  "医保读卡返回病人类型为（%1）, 您当前设定病类型为（%2），请确定是否更改病人类型（%2)为(%1)")
                  .arg(category, current))))
        return;
    row.Edit();
    row.FieldByName(QStringLiteral("BDP02")).SetAsString(category);
    row.Post();
    // TakeCategoryFeeClass runs only when a category was replaced, not when the first one was
    // filled in.
    if (!current.isEmpty())
        record_.TakeCategoryFeeClass();
}

std::optional<TRegistrationRefusal> TInsuranceRegistration::CheckInsuranceData(int visitId) {
    TMemTable& row = record_.Row();
    const int institution = row.FieldByName(QStringLiteral("IAA01")).AsInteger();
    const QString number = row.FieldByName(QStringLiteral("IAK05")).AsString().trimmed();
    TCoreDM& dm = RequireCoreDM();
    if (!number.isEmpty()) {
        if (institution < 1)
            return TRegistrationRefusal{QStringLiteral("IAA01"),
                                        QStringLiteral("保险号不为空时请选择保险机构！")};
        // Script 2242 receives the trimmed name, the quoted number and the visit id. Any row means
        // another admission already uses this number, and that row's VAA04 goes into the message.
        TMemTable other;
        dm.OpenScriptFmtToTable(other,
                                {qn::QuotedStr(row.FieldByName(QStringLiteral("VAA05")).AsString().trimmed()),
                                 qn::QuotedStr(number), visitId},
                                2242, false, true, false);
        if (!other.IsEmpty())
            return TRegistrationRefusal{QStringLiteral("IAK05"),
                                        QStringLiteral("已存在该病人的入院记录，住院号为(%1)")
                                            .arg(other.FieldByName(QStringLiteral("VAA04")).AsString())};
    } else if (institution > 0) {
        // An institution without a number is refused. With neither institution nor number, the
        // check moves on to the stored registration.
        return TRegistrationRefusal{QStringLiteral("IAK05"),
                                    QStringLiteral("保险机构不为空时必须录入保险号！")};
    }
    // A new visit (id 0) has no stored registration to compare with.
    if (visitId == 0)
        return std::nullopt;
    TMemTable stored;
    // Script 2229 returns the visit's stored registration. An empty result means there is nothing
    // to protect.
    dm.OpenScriptFmtToTable(stored, {visitId}, 2229, false, true, false);
    if (stored.IsEmpty())
        return std::nullopt;
    // The stay counts as admitted at the centre when IAR32 is non-zero and IAR25 is non-blank.
    // Then neither the institution nor the number may change; for example, stored IAA01 3 against
    // record IAA01 5 is refused.
    const bool atCentre = stored.FieldByName(QStringLiteral("IAR32")).AsInteger() != 0 &&
                          !stored.FieldByName(QStringLiteral("IAR25")).AsString().trimmed().isEmpty();
    const bool changed = stored.FieldByName(QStringLiteral("IAA01")).AsInteger() != institution ||
                         stored.FieldByName(QStringLiteral("IAK05")).AsString().trimmed() != number;
    if (atCentre && changed)
        return TRegistrationRefusal{
            QStringLiteral("IAK05"),
            QStringLiteral(
                "病人已在中心办理医保入院，不能再修改病人医保个人信息！如需更改保险信息，请先使用社保住院"
                "病人公共管理模块为病人办理转自费手续！")};
    return std::nullopt;
}

bool TInsuranceRegistration::TurnsSelfPayOnFailure() {
    const int institution = record_.Row().FieldByName(QStringLiteral("IAA01")).AsInteger();
    TIAJ1Reader* parameters = SIAdapter().GetInstitutionParameters(institution);
    // Without parameters for the institution the answer is false. Otherwise only the exact value
    // "是" turns the stay self-pay, and an unset parameter reads as "否".
    return parameters && parameters->LookupParameter(QStringLiteral("住院登记"),
                                                     QStringLiteral("医保入院登记失败是否转自费"),
                                                     QStringLiteral("否")) == QStringLiteral("是");
}

TSelfPayTurn TInsuranceRegistration::ConvertToSelfPay() {
    TSelfPayTurn turn;
    // The registration's own id takes precedence, with the record's IAR01 as fallback. With no id,
    // the default turn (empty Info, Style 1) is returned without calling the database.
    const int id = iar_.RecordId() > 0 ? iar_.RecordId()
                                       : record_.Row().FieldByName(QStringLiteral("IAR01")).AsInteger();
    if (id <= 0)
        return turn;
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    // IAR01 is the input. ShowInfo and DoStyle are marked InOut so their values can be read back
    // after execution.
    query->SetSql(QStringLiteral("Exec Insure_IAR1_After :IAR01  , :ShowInfo out , :DoStyle out "));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("IAR01")).SetInteger(id);
    p.ByName(QStringLiteral("ShowInfo")).direction = qndb::ParamDirection::InOut;
    p.ByName(QStringLiteral("DoStyle")).direction = qndb::ParamDirection::InOut;
    RequireCoreDM().ExecQuery(*query, false, 15, QStringLiteral("转自费"), true, true, false);
    turn.Info = p.ByName(QStringLiteral("ShowInfo")).value.toString();
    bool number = false;
    // A DoStyle that is not an integer, including an empty one, gives Style 1.
    turn.Style = p.ByName(QStringLiteral("DoStyle")).value.toString().toInt(&number);
    if (!number)
        turn.Style = 1;
    // The record no longer carries the registration it gave up.
    TMemTable& row = record_.Row();
    // IAR01 is cleared only after the procedure has run, so the procedure still receives the id.
    row.Edit();
    row.FieldByName(QStringLiteral("IAR01")).Clear();
    row.Post();
    return turn;
}

TInsuranceRegistration::TResult
TInsuranceRegistration::RegisterAdmission(int visitId, const QString& number,
                                          const std::function<bool(const QString&)>& confirm) {
    // The record is copied into the registration, and the patient, category 2 and visit are set
    // before the first save, so the saved registration has the id that goes into IAR01.
    FillRegistrationFromRecord();
    iar_.SetPatientId(record_.PatientId());
    iar_.SetCategory(2);
    iar_.SetVisitId(visitId);
    iar_.SaveInsuranceRecord();
    TMemTable& row = record_.Row();
    row.Edit();
    row.FieldByName(QStringLiteral("IAR01")).SetAsInteger(iar_.RecordId());
    row.Post();
    // A missing confirm callback means continue. Declining returns after the local save, so the
    // registration and IAR01 are kept even when the centre admission is skipped.
    if (confirm &&
        !confirm(
            QStringLiteral("病人办理本院入院登记成功(住院号为:%1)，您确定继续为病人在中心办理医保入院吗？")
                .arg(number)))
        return Declined;
    // The institution's parameters are fetched before the centre call; the returned pointer is not
    // kept.
    SIAdapter().GetInstitutionParameters(iar_.InstitutionId());
    TInptRegInfo registration;
    // The request combines the visit's inpatient data and the insurance registration in one
    // document.
    registration.LoadVisit(visitId);
    QnRef<IQNXMLDocument> doc = NewDocument();
    registration.WriteToXml(*doc);
    iar_.WriteToXml(*doc);
    QString xml = DocumentXml(*doc);
    const int result = SIAdapter().Execute(100601, iar_.InstitutionId(), xml);
    // Here both 0 and 1 count as success, whereas the card read accepts only 1. Result 3 raises;
    // any other result gives Cancelled, with the registration saved only locally.
    if (result == 3)
        throw EQnError(SIAdapter().LastError());
    if (result != 0 && result != 1)
        return Cancelled;
    // The centre's reply is read back, the centre state is forced to 1, and the registration is
    // saved a second time.
    iar_.ReadFromXml(*NewDocument(xml));
    if (iar_.CenterState() != 1)
        iar_.SetCenterState(1);
    iar_.SaveInsuranceRecord();
    return Done;
}
