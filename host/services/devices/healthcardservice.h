#pragma once
// The host's health-card service "IQNHealthCard". This workstation has no health-card terminal:
// the card is taken from the replies a test has queued, or else from the card the clerk picks in
// the simulator window among the cards of a file the administrator keeps (healthcards.json in the
// user's data folder, or [Devices] HealthCardFile= of quinel.ini):
//
//   { "cards": [ { "JKCardNo": "JK4401000001", "Name": "张三", "Sex": "1",
//                  "BirthDate": "1985-03-07", "IDCode": "32010219850307102X", "Nation": "汉族",
//                  "Address": "南京市玄武区示范路12号", "PhoneNum": "13800000000" } ] }
//
// Function 100001 answers the request document with "/Root/Response" added, one element per
// field the card gives. host/services/devices/healthcards.example.json is a sample.

#include "host/api/iqnhealthcard.h"
#include "host/api/qnobject.h"

#include <QHash>
#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>
#include <optional>

namespace qnhost {

// One card: the response's fields by name.
using HealthCard = QHash<QString, QString>;

struct HealthCardFile {
    QString path;
    QList<HealthCard> cards;
    QStringList problems;
};

// The configured file of quinel.ini at iniPath, or the default one.
QString HealthCardFilePath(const QString& iniPath);
HealthCardFile LoadHealthCards(const QString& path);

class HealthCardService final : public QnObject<IQNHealthCard> {
public:
    // Asked when nothing is queued: the card the clerk placed, or none.
    using CardSource = std::function<std::optional<HealthCard>()>;
    using IQNHealthCard::ResponseFields;

    explicit HealthCardService(CardSource source = {}) : source_(std::move(source)) {}

    // The next call takes this card.
    void QueueCard(const HealthCard& card) { queued_.enqueue(Reply{card, {}, qn::QN_OK}); }
    // The next call answers this text as it is (a broken reply), or fails with it.
    void QueueRawReply(const QString& text) { queued_.enqueue(Reply{{}, text, qn::QN_OK}); }
    void QueueFault(const QString& reason) { queued_.enqueue(Reply{{}, reason, qn::QN_FAIL}); }
    const QStringList& Requests() const { return requests_; }

    qn::HResult Execute(int function, QString& xml) noexcept override;

private:
    struct Reply {
        std::optional<HealthCard> card;
        QString text;
        qn::HResult result = qn::QN_OK;
    };
    static QString Answer(const QString& request, const HealthCard& card);

    CardSource source_;
    QQueue<Reply> queued_;
    QStringList requests_;
};

} // namespace qnhost
