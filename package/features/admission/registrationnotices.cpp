/*
 * Sends the admission's notices and look-ups through the host's command clients. Each client is
 * fetched per call and skipped when absent. Requests are built as key/value text with CommandText,
 * and Execute rewrites that same string with the reply. Calls through the HTTP client go through
 * SendHttp, which logs the request and the reply with the identity number masked. The identity
 * look-up turns the service's XML reply into record field and value pairs through a fixed node
 * table.
 */
#include "package/features/admission/registrationnotices.h"

#include "package/core/qnapplication.h"
#include "package/features/display/commandclients.h"

#include <QDomDocument>

namespace {

constexpr int IdentityCommand = 200010;
constexpr int PlatformCommand = 200011;
constexpr int RegistrationCommand = 100018;
constexpr int QualityCommand = 10000025;
constexpr int QualityCancelCommand = 10000026;
constexpr int PovertyCommand = 1;

// The calls are logged before they go and, done, with their reply; identity numbers masked.
void Log(const QString& title, int command, const QString& text, const QString& idNumber) {
    // Every occurrence of the identity number in the text is replaced by its masked form. An empty
    // number leaves the text unchanged.
    QString shown = text;
    if (!idNumber.isEmpty())
        shown.replace(idNumber, MaskedIdNumber(idNumber));
    QnApplication().WriteLog(2, QStringLiteral("命令ID:%1").arg(command), title, shown);
}

// Returns 0 without a client, otherwise the client's result. The reply is logged only for a
// positive result, but it is written to reply whatever the result, because Execute rewrites text
// in place.
int SendHttp(int command, const QString& request, const QString& idNumber, QString* reply = nullptr) {
    TCommandClient* client = GetHttpCmdClient();
    if (!client)
        return 0;
    QString text = request;
    Log(QStringLiteral("通用命令接口调用"), command, text, idNumber);
    const int result = client->Execute(command, text);
    if (result > 0)
        Log(QStringLiteral("通用命令接口返回"), command, text, idNumber);
    if (reply)
        *reply = text;
    return result;
}

// Each pair maps an element name under the reply's data element to the record field it fills.
// Elements missing from the reply are left out, and the result keeps this table's order.
const std::pair<const char*, const char*> kIdentityNodes[] = {
    {"birthday", "VAA12"},     {"contact_address", "VAE70"}, {"contact_mobile_num", "VAE71"},
    {"contact_name", "VAE68"}, {"home_address", "VAE62"},    {"mobile_number", "VAE64"},
    {"name", "VAA05"},         {"sex_code", "ABW01"},        {"tel_number", "VAE63"},
};

} // namespace

QString MaskedIdNumber(const QString& idNumber) {
    // An 18-character number shows its first six characters, eight stars and its last four. A
    // value of 10 or fewer characters becomes all stars.
    if (idNumber.size() <= 10)
        return QString(idNumber.size(), u'*');
    return idNumber.left(6) + QString(idNumber.size() - 10, u'*') + idNumber.right(4);
}

void NotifyRegistrationAppended(const TRegistrationNotice& notice) {
    // The health-cloud upload goes first, on its own client. Command 100018 is sent only when the
    // general command client exists, and its result is not checked.
    UploadToHealthCloud(notice);
    if (TCommandClient* client = GetCommandClient()) {
        QString text = CommandText({{QStringLiteral("type"), QStringLiteral("1")},
                                    {QStringLiteral("VAA01"), QString::number(notice.PatientId)},
                                    {QStringLiteral("VAE01"), QString::number(notice.VisitId)}});
        Log(QStringLiteral("入院登记"), RegistrationCommand, text, QString());
        client->Execute(RegistrationCommand, text);
    }
}

namespace {
// The external platform told of a stay: "5" saved, "8" cancelled.
void NotifyPlatform(const char* type, const TRegistrationNotice& notice, const QString& platformCode) {
    // A blank platform code sends nothing. Otherwise the code is sent trimmed, with ACF01 fixed at
    // 2.
    if (!platformCode.trimmed().isEmpty())
        SendHttp(PlatformCommand,
                 CommandText({{QStringLiteral("Type"), QString::fromLatin1(type)},
                              {QStringLiteral("VAA01"), QString::number(notice.PatientId)},
                              {QStringLiteral("VAA15"), notice.IdNumber},
                              {QStringLiteral("VAA07"), QString::number(notice.VisitId)},
                              {QStringLiteral("ACF01"), QStringLiteral("2")},
                              {QStringLiteral("HelpNumID"), platformCode.trimmed()}}),
                 notice.IdNumber);
}

void NotifyQualityControl(int command, const TRegistrationNotice& notice) {
    // Quality control receives only the patient and visit ids, and its result is not checked.
    if (TCommandClient* client = GetBPQCClient()) {
        QString text = CommandText({{QStringLiteral("VAA01"), QString::number(notice.PatientId)},
                                    {QStringLiteral("VAE01"), QString::number(notice.VisitId)}});
        client->Execute(command, text);
    }
}
} // namespace

void NotifyRegistrationSaved(const TRegistrationNotice& notice, const QString& platformCode) {
    NotifyPlatform("5", notice, platformCode);
    NotifyQualityControl(QualityCommand, notice);
}

void NotifyRegistrationCancelled(const TRegistrationNotice& notice, const QString& platformCode) {
    NotifyPlatform("8", notice, platformCode);
    NotifyQualityControl(QualityCancelCommand, notice);
}

QList<std::pair<QString, QString>> LookUpIdentityNumber(const QString& idNumber) {
    QList<std::pair<QString, QString>> values;
    QString reply;
    // A blank number or a result of 0 or less gives an empty list without parsing anything.
    if (idNumber.trimmed().isEmpty() ||
        SendHttp(IdentityCommand,
                 CommandText({{QStringLiteral("aMode"), QStringLiteral("100001")},
                              {QStringLiteral("VAA15"), idNumber.trimmed()}}),
                 idNumber.trimmed(), &reply) <= 0)
        return values;
    QDomDocument dom;
    if (!dom.setContent(reply))
        return values; // a reply that is not the service's XML gives nothing
    const QDomElement data = dom.documentElement().firstChildElement(QStringLiteral("data"));
    // The root must be an interface element with a data child; anything else gives an empty list.
    if (dom.documentElement().tagName() != QLatin1String("interface") || data.isNull())
        return values;
    for (const auto& [node, field] : kIdentityNodes) {
        const QDomElement element = data.firstChildElement(QString::fromLatin1(node));
        if (!element.isNull())
            values.append({QString::fromLatin1(field), element.text().trimmed()});
    }
    return values;
}

QString PovertyReliefCategory(const QString& idNumber, const QString& name) {
    TCommandClient* client = GetPoorPeopleClient();
    if (!client || idNumber.trimmed().isEmpty())
        return QString();
    QString text = CommandText({{QStringLiteral("VAA15"), idNumber.trimmed()},
                                {QStringLiteral("VAA05"), name.trimmed()},
                                {QStringLiteral("ACF01"), QStringLiteral("2")},
                                {QStringLiteral("Aplace"), QStringLiteral("5")}});
    // Only a positive result whose text has result "1" counts. The category is then bdp02 from the
    // same rewritten text, and it may itself be empty.
    if (client->Execute(PovertyCommand, text) <= 0 || CommandValue(text, QStringLiteral("result")) != u"1")
        return QString();
    return CommandValue(text, QStringLiteral("bdp02"));
}

void UploadToHealthCloud(const TRegistrationNotice& notice) {
    // The identity number is sent as given, without the trimming the look-up applies.
    SendHttp(IdentityCommand,
             CommandText({{QStringLiteral("aMode"), QStringLiteral("100002")},
                          {QStringLiteral("VAA01"), QString::number(notice.PatientId)},
                          {QStringLiteral("VAA15"), notice.IdNumber},
                          {QStringLiteral("VAA07"), QString::number(notice.VisitId)},
                          {QStringLiteral("ACF01"), QStringLiteral("2")}}),
             notice.IdNumber);
}
