#pragma once
// The clients of the host's command services: a numbered command with a text of name=value lines,
// the reply in its place. A hospital without a service has no client: the calls that would go to
// it are skipped, silently for the clerk (the missing service is logged once).

#include "host/api/iqncommandclient.h"
#include "host/api/qnref.h"

#include <QString>

class TCommandClient {
public:
    // The service of that name from the host; raises when the host has none.
    explicit TCommandClient(const QString& service);
    virtual ~TCommandClient() = default;

    // 0 when the service is not ready (it is not asked then); otherwise the service's result,
    // above 0 for done, with the reply in text.
    int Execute(int command, QString& text);
    bool Ready() const { return ready_; }

private:
    QnRef<IQNCommandService> service_;
    bool ready_ = false;
};

// The HTTP command service ("IQNCommonHttpCmd").
class TCommonHttpCmd : public TCommandClient {
public:
    TCommonHttpCmd();
};

// The command service ("IQNCommandClient").
class TCommandInterface : public TCommandClient {
public:
    TCommandInterface();
};

// The poverty-relief service ("IQNPoorPeopleClient").
class TCommonPoorPeople : public TCommandClient {
public:
    TCommonPoorPeople();
};

// Business process quality control ("IQNBPQCInfoClient"): the reply comes back apart from the
// request.
class TQNBusinessProcessesQualityControl : public TCommandClient {
public:
    TQNBusinessProcessesQualityControl();
    using TCommandClient::Execute;
    int Execute(int command, const QString& request, QString& reply);
};

// The process's clients, each created on first use; null when the host has no such service.
TCommonHttpCmd* GetHttpCmdClient();
TCommandInterface* GetCommandClient();
TCommonPoorPeople* GetPoorPeopleClient();
TQNBusinessProcessesQualityControl* GetBPQCClient();

// A command text: name=value lines joined by "\r\n".
QString CommandText(const QList<std::pair<QString, QString>>& lines);
// The value of a name in a reply of such lines (names without regard to case); empty when absent.
QString CommandValue(const QString& reply, const QString& name);
