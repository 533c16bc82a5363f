#pragma once
// The insured patient's side of a registration (through the insurance adapter): the insurance
// card read into the visit record (function 100210), and the admission at the insurance centre
// after the save (function 100601), the registration kept in the database.

#include "host/api/qnref.h"
#include "package/features/insurance/sirecords.h"

#include <QString>
#include <functional>
#include <optional>

class IQNXMLDocument;
class TRegistrationRecord;
struct TRegistrationRefusal;

// A document with the root "Root" for the insurance adapter, loaded from the adapter's reply when
// one is given; raises "医保接口返回的XML无效." for a reply that is not XML.
QnRef<IQNXMLDocument> InsuranceDocument(const QString& xml = QString());

// What the insurance card asks of the window: the clerk's answers and the look-up.
struct TInsuranceCardQuestions {
    // Mode Append with "检索病人信息" on: the patient is looked up by the card's number.
    bool SearchByNumber = false;
    // Whether the clerk may change the name row.
    bool NameEditable = true;
    // A yes/no question with the window's caption (name to replace, category to change).
    std::function<bool(const QString&)> Ask;
    // A message told (information).
    std::function<void(const QString&)> Tell;
    // The patient of that insurance number at that institution (picker 15449); 0 for none.
    std::function<int(int institution, const QString& number)> PickPatient;
};

// What the database's self-pay turn answered.
struct TSelfPayTurn {
    QString Info;
    int Style = 1;
};

class TInsuranceRegistration {
public:
    enum TResult { Done, Cancelled, Declined, Refused };

    explicit TInsuranceRegistration(TRegistrationRecord& record) : record_(record) {}

    // The card of the record's institution (IAA01, else the adapter's default among
    // `institutions`): the person and the registration read, every non-null insurance field into
    // the record, the record filled from the person. A card of another institution is read again
    // with that one. Raises the component's text or "请选择保险机构！".
    // Then the card's person is bound to the record's patient (by the questions), and a category
    // the card gives replaces the record's when the clerk agrees. Refused: the binding was
    // refused (told through the questions).
    TResult ReadCard(TMemTable* institutions = nullptr, const TInsuranceCardQuestions& questions = {});
    // After the save: the registration kept (its IAR01 into the record), then, when the clerk
    // agrees (confirm, asked with the inpatient number), the admission at the centre; kept again
    // as registered. Raises the component's text when the centre refuses.
    TResult RegisterAdmission(int visitId, const QString& number,
                              const std::function<bool(const QString&)>& confirm);

    // The save's insurance checks on the record of visit visitId (0 for a new one): an insurance
    // number needs an institution and is not in another open stay; an institution needs a
    // number; a stay the centre has admitted keeps its institution and number.
    std::optional<TRegistrationRefusal> CheckInsuranceData(int visitId);
    // The institution's rule for a failed insurance admission ("住院登记", "医保入院登记失败是否转自费").
    bool TurnsSelfPayOnFailure();
    // The stay turned self-pay in the database (Insure_IAR1_After) when its registration is kept;
    // its message and style.
    TSelfPayTurn ConvertToSelfPay();

    TIAR1Helper& Registration() { return iar_; }
    // The card's fields as "code=value;" for the log.
    QString FieldsText();

private:
    TResult BindPatient(TPersonalInfo& person, const TInsuranceCardQuestions& questions);
    void AskCategory(TPersonalInfo& person, const TInsuranceCardQuestions& questions);
    void FillRegistrationFromRecord();
    void CopyRegistrationToRecord();
    void FillRecordFromPerson(TPersonalInfo& person);

    TRegistrationRecord& record_;
    TIAR1Helper iar_;
};
