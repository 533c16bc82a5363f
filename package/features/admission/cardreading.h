#pragma once
// Cards a patient brings to the admission desk, besides the identity card: the hospital's member
// card ("VBU_Card" of the card reader) and the resident health card (the host's health-card
// service). Each finds the patient it names, or fills a new one's record from the card.

#include "host/api/iqnidcard.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class IQNHealthCard;
class TRegistrationRecord;

enum class TCardOutcome {
    Nothing,    // no card read, or it named nobody
    Registered, // its patient has a registration open: nothing taken
    Loaded,     // its patient loaded into the record
    Filled      // a new patient's record filled from the card
};

// A member card read: its patient, unless he has a registration open (then the record is left
// exactly as it was, the card's lock included). The patient is loaded, then the card's number and
// balance go into the record; a card of kind 2 or 3 locks the fee class to the card's when it says
// so (SAA09 "1"), any other card clears the lock.
TCardOutcome TakeMemberCard(TRegistrationRecord& record, const IQNIDCardInfo& card);

// What the health-card service answered: the card number and each "/Root/Response" field present.
struct THealthCardReply {
    QString CardNo;
    QHash<QString, QString> Fields;
};

// The request of the record ("/Root/Ie") to the service as function 100001; no reply when the
// service read no card, failed, or answered something that is not XML.
std::optional<THealthCardReply> AskHealthCard(IQNHealthCard& service, TRegistrationRecord& record);

// The reply applied: the card's patient (script 16905) is loaded unless registered
// (refusedAsRegistered tells the clerk and answers true); without one, the fields the card gives
// fill the record.
TCardOutcome TakeHealthCard(TRegistrationRecord& record, const THealthCardReply& reply,
                            const std::function<bool(int)>& refusedAsRegistered);
