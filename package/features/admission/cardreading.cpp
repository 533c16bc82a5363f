/*
 * Applies the cards a patient brings to the registration record. A member card loads its patient
 * and then writes the card's number and balance into the record. A health card is first asked of
 * the host service as an XML request by AskHealthCard; its reply then goes to TakeHealthCard.
 * TakeHealthCard loads the patient that script 16905 finds for the card number, or fills a new
 * patient's fields from the reply.
 */
#include "package/features/admission/cardreading.h"

#include "host/api/iqnhealthcard.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/data/recordxml.h"
#include "package/db/coredm.h"
#include "package/features/admission/registrationrecord.h"

namespace {

// A missing field gives an empty string instead of failing, so the request can be built from a
// record that lacks VAA04 or VAA82.
QString Attribute(TMemTable& row, const char* field) {
    const TMemField* f = row.FindField(QString::fromLatin1(field));
    return f ? f->AsString() : QString();
}

} // namespace

// A PatientId below 1 means the card named no patient.
TCardOutcome TakeMemberCard(TRegistrationRecord& record, const IQNIDCardInfo& card) {
    if (card.PatientId < 1)
        return TCardOutcome::Nothing;
    // Checked before anything of the card is taken: a refused card leaves the record as it was.
    if (TRegistrationRecord::IsRegistered(card.PatientId))
        return TCardOutcome::Registered;
    record.LoadPatient(card.PatientId);
    // The lock needs both kind "2" or "3" and SAA09 "1". For example, kind "2" with SAA09 "0"
    // gives false, and SetMemberLock(false) then clears a lock set by an earlier card.
    const QString kind = card.Values.value(QStringLiteral("ACF01")).trimmed();
    const bool locks = (kind == QLatin1String("2") || kind == QLatin1String("3")) &&
                       card.Values.value(QStringLiteral("SAA09")).trimmed() == QLatin1String("1");
    record.SetMemberLock(locks);
    record.BeginEdit();
    // Only a locking card writes ABC02; otherwise ABC02 keeps the value loaded with the patient.
    if (locks)
        record.SetValue(QStringLiteral("ABC02"), card.Values.value(QStringLiteral("ABC02")));
    record.SetValue(QStringLiteral("VCB04"), card.CardNo);
    record.SetValue(QStringLiteral("VAA02"), card.CardNo);
    // An empty balance is stored as null rather than as an empty string.
    record.SetValue(QStringLiteral("VBU14"), card.Balance.isEmpty() ? QVariant() : QVariant(card.Balance));
    record.Row().Post();
    return TCardOutcome::Loaded;
}

// The request and the answer travel in the same string. The xml is handed to Execute, and what
// comes back is loaded into the same document so that its "/Root/Response" nodes can be read.
std::optional<THealthCardReply> AskHealthCard(IQNHealthCard& service, TRegistrationRecord& record) {
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    QnRef<IQNXMLNode> request;
    doc->ForceNode(QStringLiteral("/Root/Ie"), request);
    // If ForceNode yields no node, nothing is sent and there is no reply.
    if (!request)
        return std::nullopt;
    TMemTable& row = record.Row();
    SetXmlAttribute(*request, QStringLiteral("VAA01"), record.PatientId());
    SetXmlAttribute(*request, QStringLiteral("VAA07"), record.CurrentVisitId());
    SetXmlAttribute(*request, QStringLiteral("ACF01"), 2);
    SetXmlAttribute(*request, QStringLiteral("VAA04"), Attribute(row, "VAA04"));
    SetXmlAttribute(*request, QStringLiteral("VAA82"), Attribute(row, "VAA82"));
    SetXmlAttribute(*request, QStringLiteral("Location"), 4);
    QString xml = DocumentXml(*doc);
    if (service.Execute(100001, xml) != qn::QN_OK)
        return std::nullopt;
    bool ok = false;
    doc->LoadXml(xml, ok);
    if (!ok)
        return std::nullopt;
    THealthCardReply reply;
    // Only the fields IQNHealthCard::ResponseFields lists are read. A missing node is skipped, so
    // Fields holds only the answered ones, each trimmed.
    for (const QString& field : IQNHealthCard::ResponseFields) {
        QnRef<IQNXMLNode> node;
        doc->SelectNode(QStringLiteral("/Root/Response/") + field, node);
        if (!node)
            continue;
        QString text;
        node->GetText(text);
        reply.Fields.insert(field, text.trimmed());
    }
    // CardNo stays empty when the reply had no JKCardNo.
    reply.CardNo = reply.Fields.value(QStringLiteral("JKCardNo"));
    return reply;
}

namespace {

// An empty card number never reaches the script and counts as no patient. The number is quoted as
// a SQL string for script 16905.
int HealthCardPatient(const QString& cardNo) {
    if (cardNo.isEmpty())
        return 0;
    TMemTable found;
    RequireCoreDM().OpenScriptFmtToTable(found, {qn::QuotedStr(cardNo)}, 16905, false, true, false);
    return found.IsEmpty() ? 0 : found.FieldByName(QStringLiteral("VAA01")).AsInteger();
}

// Only fields present in the reply overwrite the record; absent ones keep what the record held.
// The birth date is taken from the first ten characters, so "1980-05-02 08:00" gives 1980-05-02. A
// missing or invalid date leaves the birth date alone.
void FillFromHealthCard(TRegistrationRecord& record, const THealthCardReply& reply) {
    record.BeginEdit();
    const std::pair<const char*, const char*> fields[] = {
        {"JKCardNo", "VAA82"}, {"Name", "VAA05"},    {"Sex", "ABW01"},     {"IDCode", "VAA15"},
        {"Nation", "ABQ02"},   {"Address", "VAE62"}, {"PhoneNum", "VAE64"}};
    for (const auto& [from, to] : fields) {
        const auto it = reply.Fields.constFind(QString::fromLatin1(from));
        if (it != reply.Fields.constEnd())
            record.SetValue(QString::fromLatin1(to), *it);
    }
    // The age and its unit follow the birth date by the age rule.
    const QDate birth = QDate::fromString(reply.Fields.value(QStringLiteral("BirthDate")).left(10),
                                          QStringLiteral("yyyy-MM-dd"));
    if (birth.isValid())
        record.SetBirthDate(QDateTime(birth, QTime(0, 0)));
    record.Row().Post();
}

} // namespace

// A card number that finds no patient fills the record from the reply. The callback is asked only
// for a found patient, and without a callback no patient is refused.
TCardOutcome TakeHealthCard(TRegistrationRecord& record, const THealthCardReply& reply,
                            const std::function<bool(int)>& refusedAsRegistered) {
    const int patient = HealthCardPatient(reply.CardNo);
    if (patient <= 0) {
        FillFromHealthCard(record, reply);
        return TCardOutcome::Filled;
    }
    // A refused patient leaves the record untouched, since the look-up before this point changes
    // nothing in it.
    if (refusedAsRegistered && refusedAsRegistered(patient))
        return TCardOutcome::Registered;
    record.LoadPatient(patient);
    return TCardOutcome::Loaded;
}
