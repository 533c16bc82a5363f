#pragma once
// The simulated member consumption service behind the card reader "CustomerCard": what a cashier
// trains on and what tests script. It keeps its own record of the spends it made, by the spend
// the package recorded before asking ("TransId"), so that a spend whose answer was lost is asked
// about again (operation 3) or sent again and never made twice; it answers with a number of its
// own. An operator decides each spend of a patient's own card (the shell shows a small window:
// confirm, refuse, no answer, or confirmed with the answer lost); paying for another patient, the
// operator swipes the paying members' cards and says how much each pays. Without an operator a
// spend is confirmed and paying for another answers the accounts it was sent. Tests queue
// decisions and answers and read the requests the service received.

#include "common/money.h"

#include <QHash>
#include <QMutex>
#include <QQueue>
#include <QStringList>

#include <functional>
#include <optional>

namespace qnhost {

// What the service does with the next spend of a patient's own card.
enum class MemberOutcome {
    Confirm,
    Refuse,             // the member refuses (wrong password): nothing spent
    NoAnswer,           // nothing spent and no answer
    ConfirmReplyLost,   // spent, the answer never reaches the cashier's desk
    ConfirmAndGoOffline // spent, and the service is cut off before it answers (until SetOnline)
};

struct MemberSpendRequest {
    QString text;
    qn::Money amount;
    qint64 transId = 0;
    QString memo; // decoded
    QString billNo;
};

class MemberDesk {
public:
    static inline const QString DeviceName = QStringLiteral("CustomerCard");

    std::function<MemberOutcome(const MemberSpendRequest&)> Operator;
    // Paying for another patient: the reply document, or none when the operator cancels.
    std::function<std::optional<QString>(const QString& request)> PayForAnotherOperator;

    void Queue(MemberOutcome outcome);
    // The next pay-for-another answer (a reply document, or an empty text for a cancel).
    void QueueReply(const QString& reply);
    void SetOnline(bool online);
    QStringList Requests() const;
    // The spends made and never given back: what the service believes it took.
    qn::Money Spent() const;

    // Runs operation 1 (mode 9 or 2) or 3: 1 with the reply in text, 0 with the reason in error.
    int Run(int operation, int mode, QString& text, QString& error);

    // The reply of a pay-for-another request that takes what it was sent: the paying rows as they
    // are and the total of their amounts.
    static QString EchoPayForAnother(const QString& request);

private:
    struct Spend {
        qn::Money amount;
        qint64 serviceId = 0;
        QString reference;
    };
    int Consume(QString& text, QString& error);
    int Query(QString& text, QString& error) const;
    QString Reply(const Spend& spend) const;

    mutable QMutex mutex_;
    bool online_ = true;
    QQueue<MemberOutcome> queued_;
    QQueue<QString> replies_;
    QStringList requests_;
    QHash<qint64, Spend> spends_;
    qint64 next_ = 1;
};

} // namespace qnhost
