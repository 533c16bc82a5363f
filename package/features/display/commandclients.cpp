/*
 * Wraps the host's named command services in clients that are built once per package unit and then
 * reused. ClientOf keeps each client in a slot stored under the unit object "CommandClient:" plus
 * the service name. The first Get... call builds the client. If construction fails, the failure is
 * logged and the empty slot is kept, so later calls return null without trying again. Execute
 * sends a numbered command with a text, and the service writes its reply into that same text.
 * CommandText and CommandValue build and read the name=value lines that are exchanged.
 */
#include "package/features/display/commandclients.h"

#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"

#include <QRegularExpression>

namespace {

// The clients kept for the package's life; a service the host lacks is remembered as absent, so
// that it is logged once and not asked for again.
template <class T> struct TClientSlot { std::unique_ptr<T> client; };

// UnitObject returns a reference to the stored pointer, so assigning to object further down stores
// the slot for later calls.
template <class T> T* ClientOf(const QString& service, const char* logCategory) {
    std::shared_ptr<void>& object = QnApplication().UnitObject(QStringLiteral("CommandClient:") + service);
    if (!object) {
        auto slot = std::make_shared<TClientSlot<T>>();
        // A constructor that throws, such as GetTypedService finding no service, leaves
        // slot->client null.
        try {
            slot->client = std::make_unique<T>();
        } catch (const std::exception& e) {
            QnApplication().WriteLog(0, QString::fromLatin1(logCategory), QStringLiteral("Create"),
                                     QString::fromUtf8(e.what()));
        }
        // The slot is stored even when it holds no client, so a missing service is asked for only
        // once.
        object = slot;
    }
    // The cast holds because this key is only ever filled with a slot of T, in this function.
    return std::static_pointer_cast<TClientSlot<T>>(object)->client.get();
}

const QString kHttpCmd = QStringLiteral("IQNCommonHttpCmd");
const QString kCommand = QStringLiteral("IQNCommandClient");
const QString kPoorPeople = QStringLiteral("IQNPoorPeopleClient");
const QString kBPQC = QStringLiteral("IQNBPQCInfoClient");

} // namespace

TCommandClient::TCommandClient(const QString& service) {
    service_ = QnApplication().GetTypedService<IQNCommandService>(service);
    bool ready = false;
    // ready_ is true only when the Ready call succeeds and the service also reports itself ready.
    ready_ = qn::Succeeded(service_->Ready(ready)) && ready;
}

int TCommandClient::Execute(int command, QString& text) {
    if (!service_ || !ready_)
        return 0;
    int result = 0;
    // A failed call returns 0, the same as a service that is not ready, so callers see 0 as "not
    // done" in both cases.
    if (!qn::Succeeded(service_->Execute(command, text, result)))
        return 0;
    return result;
}

TCommonHttpCmd::TCommonHttpCmd() : TCommandClient(kHttpCmd) {}
TCommandInterface::TCommandInterface() : TCommandClient(kCommand) {}
TCommonPoorPeople::TCommonPoorPeople() : TCommandClient(kPoorPeople) {}
TQNBusinessProcessesQualityControl::TQNBusinessProcessesQualityControl() : TCommandClient(kBPQC) {}

int TQNBusinessProcessesQualityControl::Execute(int command, const QString& request, QString& reply) {
    // The request is copied into reply, and the service then overwrites reply in place.
    reply = request;
    return TCommandClient::Execute(command, reply);
}

TCommonHttpCmd* GetHttpCmdClient() {
    return ClientOf<TCommonHttpCmd>(kHttpCmd, "QNCommHttpCMD");
}

TCommandInterface* GetCommandClient() {
    return ClientOf<TCommandInterface>(kCommand, "QNCommand");
}

TCommonPoorPeople* GetPoorPeopleClient() {
    return ClientOf<TCommonPoorPeople>(kPoorPeople, "QNPoorPeople");
}

TQNBusinessProcessesQualityControl* GetBPQCClient() {
    return ClientOf<TQNBusinessProcessesQualityControl>(kBPQC, "QNBPQCInfoCmd");
}

QString CommandText(const QList<std::pair<QString, QString>>& lines) {
    QStringList joined;
    for (const auto& [name, value] : lines)
        joined.append(name + u'=' + value);
    // For example, {("A","1"),("B","2")} gives "A=1\r\nB=2".
    return joined.join(QStringLiteral("\r\n"));
}

QString CommandValue(const QString& reply, const QString& name) {
    // Splitting on "\r?\n" accepts both CRLF and bare LF line endings. The first line whose name
    // matches wins.
    for (const QString& line : reply.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)) {
        const int eq = line.indexOf(u'=');
        // eq > 0 skips lines with no '=' and lines that begin with '='. For example, the line "
        // code = 12 " searched with name "CODE" gives "12".
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}
