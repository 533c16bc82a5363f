#pragma once
// An identity-card reader for package tests: cards are queued by the test, numbers are decoded by
// the host's own decoder on a fixed day, and every call is recorded.

#include "host/api/iqnidcard.h"
#include "host/api/qnobject.h"

#include <QQueue>
#include <QStringList>

#include <optional>

namespace fakehost {

class FakeIDCard final : public QnObject<IQNIDCard> {
public:
    QQueue<IQNIDCardInfo> Cards; // Read answers QN_FALSE (no card) when empty
    QDate Today{2024, 6, 1};     // the day ages are counted on
    bool FailOpen = false;       // Open answers QN_FAIL with "读卡器打开失败。"
    QStringList Opened;          // device names asked to open
    QStringList Decoded;         // numbers handed to DecodeIdNumber
    int Reads = 0;

    qn::HResult Open(const QString& device) noexcept override;
    qn::HResult Close() noexcept override;
    qn::HResult IsReady(bool& ready) noexcept override;
    qn::HResult Read(int waitMs, IQNIDCardInfo& card) noexcept override;
    qn::HResult DecodeIdNumber(const QString& number, int options, IQNIDCardInfo& info) noexcept override;
    qn::HResult GetCardInfo(IQNIDCardInfo& info) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

    // A card as the reader gives it: birth date, sex and age from the number (on Today).
    IQNIDCardInfo Card(const QString& name, const QString& number,
                       const QString& nation = QStringLiteral("汉")) const;

private:
    bool open_ = false;
    std::optional<IQNIDCardInfo> last_;
    QString lastError_;
};

} // namespace fakehost
