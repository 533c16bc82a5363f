/*
 * Serves the card reader from queued cards and shell-set sources instead of a device. Open picks
 * one of the named devices, and Read takes a queued card or else asks that device's source.
 * Identity cards are completed from their number. The last card read or number decoded is kept in
 * last_, which GetCardInfo returns and DecodeIdNumber reuses, and each failing call leaves its
 * reason in lastError_. With a member desk, QueryInterface hands out a separate extension whose
 * SetOption and Execute forward here.
 */
#include "host/services/devices/idcardservice.h"

#include "host/api/qnref.h"
#include "host/services/devices/idcardnumber.h"
#include "host/services/devices/memberdesk.h"

namespace qnhost {

IdCardService::IdCardService(QString cardFile, std::shared_ptr<MemberDesk> members)
    : cardFile_(std::move(cardFile)), today_([] { return QDate::currentDate(); }),
      members_(std::move(members)) {}

qn::HResult IdCardService::Failed(const QString& reason) {
    lastError_ = reason;
    return qn::QN_FAIL;
}

qn::HResult IdCardService::Open(const QString& device) noexcept {
    try {
        const QString name = device.trimmed();
        // Matching ignores case and surrounding blanks but stores the canonical constant, so
        // Read's comparisons with MemberDevice and ConsumeDevice hold for " vbu_card ".
        if (name.compare(DefaultDevice, Qt::CaseInsensitive) == 0)
            device_ = DefaultDevice;
        else if (name.compare(MemberDevice, Qt::CaseInsensitive) == 0)
            device_ = MemberDevice;
        else if (members_ && name.compare(ConsumeDevice, Qt::CaseInsensitive) == 0)
            device_ = ConsumeDevice;
        else
            return Failed(QStringLiteral("读卡设备[%1]没有配置。").arg(device));
        lastError_.clear();
        return qn::QN_OK;
    } catch (const std::exception& e) {
        return Failed(QString::fromUtf8(e.what()));
    }
}

// Close only forgets the device; the queued cards, last_ and lastError_ stay and carry over to the
// next Open.
qn::HResult IdCardService::Close() noexcept {
    device_.clear();
    return qn::QN_OK;
}

qn::HResult IdCardService::IsReady(bool& ready) noexcept {
    ready = !device_.isEmpty();
    return qn::QN_OK;
}

IQNIDCardInfo IdCardService::Completed(IQNIDCardInfo card) const {
    const QDate today = today_();
    if (const auto facts = DecodeResidentIdNumber(card.IdNumber, today)) {
        card.IdNumber = facts->number;
        if (!card.BirthDate.isValid())
            card.BirthDate = facts->birthDate;
        if (card.Sex == 0)
            card.Sex = facts->sex;
    }
    // Age is recomputed from whatever birth date the card ends with, so a card whose own date was
    // kept gets its age from that date rather than from the number's.
    card.Age = AgeInYears(card.BirthDate, today);
    return card;
}

qn::HResult IdCardService::Read(int /*waitMs*/, IQNIDCardInfo& card) noexcept {
    try {
        if (device_.isEmpty())
            return Failed(QStringLiteral("读卡器没有打开。"));
        const bool member = device_ == MemberDevice || device_ == ConsumeDevice;
        std::optional<IQNIDCardInfo> placed;
        // A queued card wins for either device, even an identity card queued while the member
        // reader is open. Only with an empty queue is the device's source asked, and an unset
        // source counts as no card.
        if (!queued_.isEmpty())
            placed = queued_.dequeue();
        else if (const CardSource& source = member ? memberSource_ : source_)
            placed = source();
        // No card is QN_FALSE rather than a failure, and last_ keeps the previous card.
        if (!placed) {
            lastError_ = member ? QStringLiteral("没有读到会员卡。") : QStringLiteral("没有读到身份证。");
            return qn::QN_FALSE;
        }
        // A member card carries no identity to complete.
        card = member ? *placed : Completed(*placed);
        last_ = card;
        lastError_.clear();
        return qn::QN_OK;
    } catch (const std::exception& e) {
        return Failed(QString::fromUtf8(e.what()));
    }
}

qn::HResult IdCardService::DecodeIdNumber(const QString& number, int /*options*/,
                                          IQNIDCardInfo& info) noexcept {
    try {
        QString reason;
        const auto facts = DecodeResidentIdNumber(number, today_(), &reason);
        // On a wrong number both last_ and the caller's info are left as they were.
        if (!facts)
            return Failed(reason);
        // A typed number tells nothing of name, nation or address; when it is the number of the
        // card just read, the card's fields stay, so that a window reading and then retyping
        // keeps them.
        info = last_ && last_->IdNumber == facts->number ? *last_ : IQNIDCardInfo();
        info.IdNumber = facts->number;
        info.BirthDate = facts->birthDate;
        info.Sex = facts->sex;
        // Age comes from the decoder using the same injected day, not from the kept card.
        info.Age = facts->age;
        last_ = info;
        lastError_.clear();
        return qn::QN_OK;
    } catch (const std::exception& e) {
        return Failed(QString::fromUtf8(e.what()));
    }
}

qn::HResult IdCardService::GetCardInfo(IQNIDCardInfo& info) noexcept {
    if (!last_) {
        info = IQNIDCardInfo();
        return qn::QN_FALSE;
    }
    info = *last_;
    return qn::QN_OK;
}

qn::HResult IdCardService::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

namespace {

class MemberConsumeExtension final : public QnObject<IQNMemberConsume> {
public:
    explicit MemberConsumeExtension(IdCardService* service) : service_(service) {}
    qn::HResult SetOption(const QString& option) noexcept override { return service_->SetOption(option); }
    qn::HResult Execute(int operation, QString& text, int& result) noexcept override {
        return service_->Execute(operation, text, result);
    }

private:
    QnRef<IdCardService> service_;
};

} // namespace

qn::HResult IdCardService::QueryInterface(const QUuid& iid, void** object) noexcept {
    if (iid != IQNMemberConsume::IID)
        return QnObject::QueryInterface(iid, object);
    *object = nullptr;
    if (!members_)
        return qn::QN_NOINTERFACE;
    try {
        // Each query makes a new extension holding one reference for the caller; catch(...) turns
        // an allocation failure into QN_FAIL.
        auto* extension = new MemberConsumeExtension(this);
        extension->AddRef();
        *object = static_cast<IQNMemberConsume*>(extension);
        return qn::QN_OK;
    } catch (...) {
        return qn::QN_FAIL;
    }
}

qn::HResult IdCardService::SetOption(const QString& option) {
    const QString text = option.trimmed();
    if (!text.startsWith(QLatin1String(".AppMode=")))
        return Failed(QStringLiteral("不支持的选项[%1]。").arg(option));
    // Nine characters skip the prefix: ".AppMode=2" gives 2, and a non-number gives 0.
    // MemberDesk::Run treats mode 2 as paying for another and any other mode as a plain spend.
    appMode_ = text.mid(9).toInt();
    return qn::QN_OK;
}

qn::HResult IdCardService::Execute(int operation, QString& text, int& result) {
    result = 0;
    try {
        if (!members_)
            return Failed(QStringLiteral("请升级会员消费接口."));
        if (device_ != ConsumeDevice)
            return Failed(QStringLiteral("会员消费读卡器没有打开。"));
        QString error;
        result = members_->Run(operation, appMode_, text, error);
        lastError_ = error;
        // QN_OK only says the desk was reached; whether it did the operation is in result, and the
        // desk's error (empty on success) replaces lastError_.
        return qn::QN_OK;
    } catch (const std::exception& e) {
        return Failed(QString::fromUtf8(e.what()));
    }
}

} // namespace qnhost
