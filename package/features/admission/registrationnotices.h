#pragma once
// What a registration tells the host's command services, and what it asks them: the identity
// number looked up (command 200010, mode 100001), the registration told (200010 mode 100002,
// 100018), the external platform told (200011), quality control told (10000025), the
// poverty-relief category asked (command 1). A service the hospital lacks is skipped.

#include <QList>
#include <QString>
#include <utility>

struct TRegistrationNotice {
    int PatientId = 0;
    int VisitId = 0;
    QString IdNumber;
};

// After a new registration: the identity-number notice and the registration notice.
void NotifyRegistrationAppended(const TRegistrationNotice& notice);
// After every save: the external platform (when the stay has its code, VEZ23) and quality control.
void NotifyRegistrationSaved(const TRegistrationNotice& notice, const QString& platformCode);
// The patient sent to the health cloud (command 200010, mode 100002).
void UploadToHealthCloud(const TRegistrationNotice& notice);
// After a cancelled admission: the external platform (when the stay has its code, VEB23) and
// quality control.
void NotifyRegistrationCancelled(const TRegistrationNotice& notice, const QString& platformCode);
// The identity number looked up: the record's fields the reply gives, with their values.
QList<std::pair<QString, QString>> LookUpIdentityNumber(const QString& idNumber);
// The poverty-relief category of the person, empty when the service names none.
QString PovertyReliefCategory(const QString& idNumber, const QString& name);
// An identity number as the log shows it: its first six and last four characters.
QString MaskedIdNumber(const QString& idNumber);
