#pragma once
// A simulated command service a clerk can train with and tests can script: it keeps every command
// it is sent (in memory, and as lines in its journal file when it has one) and answers from its
// answers file, a JSON object by command number:
//   { "1": [ { "when": "VAA15=110101199001011234", "result": 1, "reply": "result=1\r\nbdp02=..." } ],
//     "200010": [ { "result": 1, "reply": "<interface>...</interface>" } ] }
// The first rule whose "when" lines all stand in the request answers; a command without a
// matching rule is answered 1 with the request as it was. Faults are queued: the next command
// answers the fault's result with its text as the last error.

#include "host/api/iqncommandclient.h"
#include "host/api/qnobject.h"

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QQueue>
#include <QString>
#include <functional>
#include <memory>

namespace qnhost {

struct SentCommand {
    int command = 0;
    QString text;
};

// What the service knows and has been sent; one for the process, shared by its clients.
class CommandServiceState {
public:
    CommandServiceState(QString name, QString answersFile, QString journalFile);

    const QString& Name() const { return name_; }
    bool ready = true;
    // The next commands answer these results (0 or below: not done) instead of their rules.
    QQueue<int> faults;
    // Payment interface commands (a request naming "PayStyle") go to the payment service here,
    // when the host has one.
    std::function<int(int command, QString& text)> payments;

    int Answer(int command, QString& text);
    QList<SentCommand> Sent() const;

private:
    void Journal(int command, const QString& request, int result) const;

    QString name_;
    QJsonObject answers_;
    QString journalFile_;
    mutable QMutex mutex_;
    QList<SentCommand> sent_;
};

class CommandService final : public QnObject<IQNCommandService> {
public:
    explicit CommandService(std::shared_ptr<CommandServiceState> state) : state_(std::move(state)) {}

    qn::HResult Ready(bool& ready) noexcept override;
    qn::HResult Execute(int command, QString& text, int& result) noexcept override;

private:
    std::shared_ptr<CommandServiceState> state_;
};

} // namespace qnhost
