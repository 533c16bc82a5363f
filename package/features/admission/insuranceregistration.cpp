#include "package/features/admission/insuranceregistration.h"

#include "host/api/iqnxmldocument.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/recordxml.h"
#include "package/features/admission/registrationrecord.h"
#include "package/features/insurance/siadapter.h"

namespace {

QnRef<IQNXMLDocument> NewDocument(const QString& xml = QString()) {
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

} // namespace

// Every field of the registration that the visit record has too, by name.
void TInsuranceRegistration::FillRegistrationFromRecord() {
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
    if (row.State() == dsBrowse)
        row.Edit();
    for (int i = 0; i < iar_.Table().FieldCount(); ++i) {
        const TMemField& field = iar_.Table().Field(i);
        TMemField* target = row.FindField(field.FieldName());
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
    if (!value("PtName").IsNull()) {
        // Emptied, the name's abbreviations are made anew when the record is posted.
        row.FieldByName(QStringLiteral("VAA05")).SetAsString(value("PtName").AsString());
        row.FieldByName(QStringLiteral("ABBRP")).Clear();
        row.FieldByName(QStringLiteral("ABBRW")).Clear();
    }
    if (!value("Sex").IsNull())
        row.FieldByName(QStringLiteral("ABW01")).SetAsString(value("Sex").AsString());
    if (!value("BirthDay").IsNull())
        record_.SetBirthDate(value("BirthDay").AsDateTime());
    else if (!value("Age").IsNull()) {
        row.FieldByName(QStringLiteral("VAE46")).SetAsInteger(value("Age").AsInteger());
    }
    for (const auto& [from, to] :
         {std::pair{"IDNumber", "VAA15"}, std::pair{"Folk", "ABQ02"}, std::pair{"Address", "VAE62"}}) {
        if (!value(from).IsNull())
            row.FieldByName(QString::fromLatin1(to)).SetAsString(value(from).AsString());
    }
    if (!iar_.WorkUnit().isEmpty())
        row.FieldByName(QStringLiteral("BAQ03")).SetAsString(iar_.WorkUnit());
    row.Post();
}

TInsuranceRegistration::TResult TInsuranceRegistration::ReadCard(TMemTable* institutions) {
    TMemTable& row = record_.Row();
    int institution = row.FieldByName(QStringLiteral("IAA01")).AsInteger();
    if (institution < 1) {
        institution = TQNSIAdapter::DefaultInstitution(institutions);
        if (institution < 1)
            throw EQnError(QStringLiteral("请选择保险机构！"));
        row.Edit();
        row.FieldByName(QStringLiteral("IAA01")).SetAsInteger(institution);
        row.Post();
    }
    TPersonalInfo person;
    person.Edit();
    person.FieldByName(QStringLiteral("Location")).SetAsInteger(2);
    person.FieldByName(QStringLiteral("PtName")).SetValue(row.FieldByName(QStringLiteral("VAA05")).Value());
    person.FieldByName(QStringLiteral("IDNumber")).SetValue(row.FieldByName(QStringLiteral("VAA15")).Value());
    person.FieldByName(QStringLiteral("PtType")).SetValue(row.FieldByName(QStringLiteral("BDP02")).Value());
    person.Post();
    FillRegistrationFromRecord();
    QnRef<IQNXMLDocument> doc = NewDocument();
    person.WriteToXml(*doc);
    iar_.WriteToXml(*doc);
    QString xml = DocumentXml(*doc);
    TQNSIAdapter& adapter = SIAdapter();
    int result = adapter.Execute(100210, institution, xml);
    if (result == 4) {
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
    QnRef<IQNXMLDocument> reply = NewDocument(xml);
    person.ReadFromXml(*reply);
    iar_.ReadFromXml(*reply);
    CopyRegistrationToRecord();
    FillRecordFromPerson(person);
    return Done;
}

TInsuranceRegistration::TResult
TInsuranceRegistration::RegisterAdmission(int visitId, const QString& number,
                                          const std::function<bool(const QString&)>& confirm) {
    FillRegistrationFromRecord();
    iar_.SetPatientId(record_.PatientId());
    iar_.SetCategory(2);
    iar_.SetVisitId(visitId);
    iar_.SaveInsuranceRecord();
    TMemTable& row = record_.Row();
    row.Edit();
    row.FieldByName(QStringLiteral("IAR01")).SetAsInteger(iar_.RecordId());
    row.Post();
    if (confirm &&
        !confirm(
            QStringLiteral("病人办理本院入院登记成功(住院号为:%1)，您确定继续为病人在中心办理医保入院吗？")
                .arg(number)))
        return Declined;
    SIAdapter().GetInstitutionParameters(iar_.InstitutionId());
    TInptRegInfo registration;
    registration.LoadVisit(visitId);
    QnRef<IQNXMLDocument> doc = NewDocument();
    registration.WriteToXml(*doc);
    iar_.WriteToXml(*doc);
    QString xml = DocumentXml(*doc);
    const int result = SIAdapter().Execute(100601, iar_.InstitutionId(), xml);
    if (result == 3)
        throw EQnError(SIAdapter().LastError());
    if (result != 0 && result != 1)
        return Cancelled;
    iar_.ReadFromXml(*NewDocument(xml));
    if (iar_.CenterState() != 1)
        iar_.SetCenterState(1);
    iar_.SaveInsuranceRecord();
    return Done;
}
