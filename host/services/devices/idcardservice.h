#pragma once
// The host's card reader service "IQNIDCard". This workstation has no reader device: a card is
// taken from the cards a test has queued, or else from the card sources the shell sets (the
// simulator window, idcardsimulator.h).
// Numbers are decoded for real. Two devices: "Default" reads identity cards, "VBU_Card" the
// hospital's member cards (the simulator lists the member cards of the same file). A service given
// the member consumption desk (memberdesk.h) also opens "CustomerCard" and offers the member
// consumption extension; one without it does not, as an older reader service would not.

#include "host/api/iqnidcard.h"
#include "host/api/iqnmemberconsume.h"
#include "host/api/qnobject.h"

#include <QQueue>

#include <functional>
#include <memory>
#include <optional>

namespace qnhost {

class MemberDesk;

class IdCardService final : public QnObject<IQNIDCard> {
public:
    // The one device a workstation has configured for identity cards.
    static inline const QString DefaultDevice = QStringLiteral("Default");
    static inline const QString MemberDevice = QStringLiteral("VBU_Card");
    static inline const QString ConsumeDevice = QStringLiteral("CustomerCard");

    using Clock = std::function<QDate()>;
    // Asked when no card is queued: the card the clerk placed, or none.
    using CardSource = std::function<std::optional<IQNIDCardInfo>()>;

    // cardFile: the simulator's test-card file; members: the member consumption desk, if any.
    explicit IdCardService(QString cardFile = QString(), std::shared_ptr<MemberDesk> members = nullptr);

    void SetClock(Clock today) { today_ = std::move(today); }
    void SetCardSource(CardSource source) { source_ = std::move(source); }
    void SetMemberCardSource(CardSource source) { memberSource_ = std::move(source); }
    // The next Read takes this card before asking the simulator (of either device).
    void QueueCard(const IQNIDCardInfo& card) { queued_.enqueue(card); }
    int QueuedCards() const { return int(queued_.size()); }

    qn::HResult Open(const QString& device) noexcept override;
    qn::HResult Close() noexcept override;
    qn::HResult IsReady(bool& ready) noexcept override;
    qn::HResult Read(int waitMs, IQNIDCardInfo& card) noexcept override;
    qn::HResult DecodeIdNumber(const QString& number, int options, IQNIDCardInfo& info) noexcept override;
    qn::HResult GetCardInfo(IQNIDCardInfo& info) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

    // The member consumption extension (IQNMemberConsume), answered only with a desk: an object
    // of its own that keeps the service alive.
    qn::HResult QueryInterface(const QUuid& iid, void** object) noexcept override;
    qn::HResult SetOption(const QString& option);
    qn::HResult Execute(int operation, QString& text, int& result);

private:
    qn::HResult Failed(const QString& reason);
    // Fills what a card leaves to its number (birth date, sex, age) and normalises the number.
    IQNIDCardInfo Completed(IQNIDCardInfo card) const;

    QString cardFile_;
    Clock today_;
    CardSource source_;
    CardSource memberSource_;
    QQueue<IQNIDCardInfo> queued_;
    QString device_;
    std::optional<IQNIDCardInfo> last_;
    QString lastError_;
    std::shared_ptr<MemberDesk> members_;
    int appMode_ = 0;
};

} // namespace qnhost
