/*
 * Answers simulated commands from a JSON rule table and records each request in memory and, when
 * configured, in a journal file. Execute hands each call to the shared state's Answer, which under
 * one mutex records the request, picks a queued fault, the payment callback or the first matching
 * rule, and journals the outcome.
 */
#include "host/services/devices/commandservice.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

namespace qnhost {

namespace {

QStringList Lines(const QString& text) {
    QStringList lines;
    // Splits on CRLF only and drops empty pieces: "A=1\r\n\r\nB=2" gives the lines "A=1" and
    // "B=2".
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines.append(line.trimmed());
    return lines;
}

} // namespace

CommandServiceState::CommandServiceState(QString name, QString answersFile, QString journalFile)
    : name_(std::move(name)), journalFile_(std::move(journalFile)) {
    QFile file(answersFile);
    // A missing file or text that is not a JSON object leaves no rules, so every command answers 1
    // with its text unchanged.
    if (!answersFile.isEmpty() && file.open(QIODevice::ReadOnly))
        answers_ = QJsonDocument::fromJson(file.readAll()).object();
}

int CommandServiceState::Answer(int command, QString& text) {
    QMutexLocker lock(&mutex_);
    sent_.append({command, text});
    // Kept before a rule may replace text, so the journal shows what was asked, not the reply.
    const QString request = text;
    int result = 1;
    if (!faults.isEmpty()) {
        result = faults.dequeue();
    } else if (payments && Lines(request).filter(QStringLiteral("PayStyle=")).size() > 0) {
        result = payments(command, text);
    } else {
        const QStringList asked = Lines(request);
        for (const QJsonValue& value : answers_.value(QString::number(command)).toArray()) {
            const QJsonObject rule = value.toObject();
            bool matches = true;
            // A rule matches when each of its "when" lines equals a whole request line; a rule
            // without "when" matches anything.
            for (const QString& line : Lines(rule.value(QStringLiteral("when")).toString()))
                matches = matches && asked.contains(line);
            if (!matches)
                continue;
            result = rule.value(QStringLiteral("result")).toInt(1);
            text = rule.value(QStringLiteral("reply")).toString();
            break;
        }
    }
    Journal(command, request, result);
    return result;
}

QList<SentCommand> CommandServiceState::Sent() const {
    QMutexLocker lock(&mutex_);
    return sent_;
}

void CommandServiceState::Journal(int command, const QString& request, int result) const {
    if (journalFile_.isEmpty())
        return;
    QFile file(journalFile_);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return; // the journal is a training aid; the command itself was answered
    QString line = request;
    // Journal lines are time, name, command, result and request, tab separated, with line breaks
    // shown as "; ".
    line.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    file.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                   .arg(QDateTime::currentDateTime().toString(Qt::ISODate), name_)
                   .arg(command)
                   .arg(result)
                   .arg(line)
                   .toUtf8());
}

qn::HResult CommandService::Ready(bool& ready) noexcept {
    ready = state_->ready;
    return qn::QN_OK;
}

qn::HResult CommandService::Execute(int command, QString& text, int& result) noexcept {
    try {
        result = state_->Answer(command, text);
        return qn::QN_OK;
    } catch (...) {
        result = 0;
        return qn::QN_FAIL;
    }
}

} // namespace qnhost
