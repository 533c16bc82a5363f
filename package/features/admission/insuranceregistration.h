#pragma once
// The insured patient's side of a registration (through the insurance adapter): the insurance
// card read into the visit record (function 100210), and the admission at the insurance centre
// after the save (function 100601), the registration kept in the database.

#include "package/features/insurance/sirecords.h"

#include <QString>
#include <functional>

class TRegistrationRecord;

class TInsuranceRegistration {
public:
    enum TResult { Done, Cancelled, Declined };

    explicit TInsuranceRegistration(TRegistrationRecord& record) : record_(record) {}

    // The card of the record's institution (IAA01, else the adapter's default among
    // `institutions`): the person and the registration read, every non-null insurance field into
    // the record, the record filled from the person. A card of another institution is read again
    // with that one. Raises the component's text or "请选择保险机构！".
    TResult ReadCard(TMemTable* institutions = nullptr);
    // After the save: the registration kept (its IAR01 into the record), then, when the clerk
    // agrees (confirm, asked with the inpatient number), the admission at the centre; kept again
    // as registered. Raises the component's text when the centre refuses.
    TResult RegisterAdmission(int visitId, const QString& number,
                              const std::function<bool(const QString&)>& confirm);

    TIAR1Helper& Registration() { return iar_; }

private:
    void FillRegistrationFromRecord();
    void CopyRegistrationToRecord();
    void FillRecordFromPerson(TPersonalInfo& person);

    TRegistrationRecord& record_;
    TIAR1Helper iar_;
};
