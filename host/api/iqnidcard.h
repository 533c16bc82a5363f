#pragma once
// The host's card reader: opens a reader by its configured device name ("Default" is the
// identity-card reader), reads the card placed on it, and decodes a typed resident identity
// number. The last read or decode stays with the service, so that a window can compare a typed
// birth date with the one on the card. The member-card reader ("VBU_Card") reads the hospital's
// member cards with the same calls.

#include "host/api/qnunknown.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

// What an identity card carries, or what a decoded number tells.
struct IQNIDCardInfo {
    QString Name;
    int Sex = 0;    // GB/T 2261.1: 0 unknown, 1 male, 2 female, 9 unstated
    QString Nation; // ethnic group name ("汉")
    QDate BirthDate;
    int Age = 0; // whole years on the day of the read or decode
    QString Address;
    QString IdNumber;  // normalised: 18 characters, the check character upper-case
    QString Authority; // the issuing authority
    QDate ValidFrom;
    QDate ValidTo;     // 9999-12-31 for a card without end ("长期")
    QByteArray Photo;  // the picture as the card gives it (an image file's bytes)
    int PatientId = 0; // the patient registered with this number, 0 when none
    // A member card: its number, the member account's balance (exact text, "1523.6000") and the
    // card's named values (ACF01 the card kind, SAA09 "1" when the card fixes the fee class,
    // ABC02 that fee class).
    QString CardNo;
    QString Balance;
    QHash<QString, QString> Values;
};

class IQNIDCard : public IQNUnknown {
public:
    static inline const QUuid IID{"{6DAEB644-C53C-47BF-943F-A76B59749633}"};

    // Selects and opens the reader of that device name; QN_FAIL with the reason as last error.
    virtual qn::HResult Open(const QString& device) noexcept = 0;
    virtual qn::HResult Close() noexcept = 0;
    // ready: a reader is open.
    virtual qn::HResult IsReady(bool& ready) noexcept = 0;
    // Reads the card on the reader; waitMs -1 waits as long as it takes. QN_OK with the card,
    // QN_FALSE when no card was read (taken away, cancelled), QN_FAIL on a reader error.
    virtual qn::HResult Read(int waitMs, IQNIDCardInfo& card) noexcept = 0;
    // Decodes a resident identity number (18 characters with its check character, or the old
    // 15-digit form): birth date, sex and age fill info, the number comes back normalised.
    // options: 0. QN_FAIL for a wrong number, the reason as last error.
    virtual qn::HResult DecodeIdNumber(const QString& number, int options, IQNIDCardInfo& info) noexcept = 0;
    // The result of the last successful read or decode; QN_FALSE when there was none.
    virtual qn::HResult GetCardInfo(IQNIDCardInfo& info) noexcept = 0;
    virtual qn::HResult GetLastError(QString& text) noexcept = 0;
};
