/*
 * Plays the host's identity-card reader for tests. Open sets the open flag unless FailOpen is set.
 * Read hands out queued cards only while the reader is open. DecodeIdNumber runs the host's own
 * decoder against Today. Read and DecodeIdNumber both replace last_, which GetCardInfo returns,
 * and each failure leaves its text in lastError_ for GetLastError.
 */
#include "tests/support/fakeidcard.h"

#include "host/services/devices/idcardnumber.h"

namespace fakehost {

qn::HResult FakeIDCard::Open(const QString& device) noexcept {
    // The device is recorded before the FailOpen check, so Opened lists failed attempts too; a
    // failed open leaves open_ as it was.
    Opened.append(device);
    if (FailOpen) {
        lastError_ = QStringLiteral("读卡器打开失败。");
        return qn::QN_FAIL;
    }
    open_ = true;
    return qn::QN_OK;
}

qn::HResult FakeIDCard::Close() noexcept {
    open_ = false;
    return qn::QN_OK;
}

qn::HResult FakeIDCard::IsReady(bool& ready) noexcept {
    ready = open_;
    return qn::QN_OK;
}

qn::HResult FakeIDCard::Read(int, IQNIDCardInfo& card) noexcept {
    // Reads counts every call, refused and empty ones included.
    ++Reads;
    // A closed reader is checked first, so with the reader closed queued cards stay queued and the
    // answer is QN_FAIL rather than QN_FALSE.
    if (!open_) {
        lastError_ = QStringLiteral("读卡器没有打开。");
        return qn::QN_FAIL;
    }
    if (Cards.isEmpty()) {
        lastError_ = QStringLiteral("没有读到身份证。");
        return qn::QN_FALSE;
    }
    card = Cards.dequeue();
    last_ = card;
    return qn::QN_OK;
}

qn::HResult FakeIDCard::DecodeIdNumber(const QString& number, int, IQNIDCardInfo& info) noexcept {
    Decoded.append(number);
    QString reason;
    const auto facts = qnhost::DecodeResidentIdNumber(number, Today, &reason);
    if (!facts) {
        lastError_ = reason;
        return qn::QN_FAIL;
    }
    // The last card's name, nation and other fields survive only when the decoded number equals
    // its number; a different number starts from an empty record and drops them.
    info = last_ && last_->IdNumber == facts->number ? *last_ : IQNIDCardInfo();
    info.IdNumber = facts->number;
    info.BirthDate = facts->birthDate;
    info.Sex = facts->sex;
    info.Age = facts->age;
    last_ = info;
    return qn::QN_OK;
}

qn::HResult FakeIDCard::GetCardInfo(IQNIDCardInfo& info) noexcept {
    // Before any successful Read or DecodeIdNumber this gives an empty record and QN_FALSE.
    info = last_.value_or(IQNIDCardInfo());
    return last_ ? qn::QN_OK : qn::QN_FALSE;
}

qn::HResult FakeIDCard::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

IQNIDCardInfo FakeIDCard::Card(const QString& name, const QString& number, const QString& nation) const {
    IQNIDCardInfo card;
    card.Name = name;
    card.Nation = nation;
    card.IdNumber = number;
    // When the decoder rejects the number, the card keeps the number as given with no birth date,
    // sex or age, and no error is recorded.
    if (const auto facts = qnhost::DecodeResidentIdNumber(number, Today)) {
        card.IdNumber = facts->number;
        card.BirthDate = facts->birthDate;
        card.Sex = facts->sex;
        card.Age = facts->age;
    }
    return card;
}

} // namespace fakehost
