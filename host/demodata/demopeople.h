#pragma once
// Made-up people for a demo or test database, each one consistent in himself: the identity
// number's area is his region's, its birth date and sex are his; the input codes of his name are
// those the patient editor gives it; member and visit cards are unique, numbered by the person's
// serial. The same seed makes the same people.

#include "host/services/text/inputcode.h"

#include <QDate>
#include <QList>
#include <QString>
#include <random>

namespace qndemo {

struct DemoRegion {
    QString Code; // six digits
    QString FullName;
};

struct DemoPerson {
    QString Name;
    int Sex = 1; // 1 man, 2 woman
    QDate Birth;
    QString IdNumber;
    QString Mobile;
    QString HomePhone; // some have one
    QString Region;
    QString Address;
    QString MemberCard; // some have one
    QString VisitCard;  // most have one
    QString Pinyin;
    QString Wubi;
};

class DemoPeople {
public:
    DemoPeople(quint64 seed, QList<DemoRegion> regions, qnhost::InputCodes& codes);

    // The person with this serial (1, 2, ...): the serial numbers his cards.
    DemoPerson Next(qint64 serial);
    std::mt19937_64& Random() { return random_; }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::mt19937_64 random_;
    QList<DemoRegion> regions_;
    qnhost::InputCodes& codes_;
};

} // namespace qndemo
