#pragma once
// One inpatient visit as admission registration edits it, without a window: the visit record
// (script 633: the visit, the patient's fields it shows, the names of its codes, the insurance
// registration), the registration context beside it, the defaults of a new record, a patient
// loaded into it, and the save through QNPatient_VAE1_Update.

#include "host/api/iqnidcard.h"
#include "package/data/memtable.h"
#include "package/features/admission/registrationnotices.h"
#include "package/features/admission/registrationparams.h"
#include "package/features/admission/sitecheck.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class IQNXMLDocument;

// The registration's stored parameters (system 100, module 104004).
namespace admission {
inline constexpr int ProductId = 100;
inline constexpr int ModuleId = 104004;
// The parameter of that number as the user's, trimmed; the default when it is empty.
QString Parameter(int no, const QString& def = QString());
} // namespace admission

// A patient's standing black-list mark: why, and whether it refuses the registration (DoStyle 2)
// or only warns.
struct TBlackListMark {
    QString Reason;
    bool Refuses = false;
};

// A save the record's rules refuse: the row to put the cursor on and the text.
struct TRegistrationRefusal {
    QString Field;
    QString Text;
};

class TRegistrationRecord {
public:
    // What the save gave back.
    struct TSaved {
        int VisitId = 0;
        int PatientId = 0;
        QString InpatientNumber;
    };

    TRegistrationRecord();

    TMemTable& Row() { return row_; }
    // Told when a patient came into the record, or the record was started afresh.
    std::function<void()> PatientChanged;
    TRegistrationMode& Mode() { return mode_; }
    const TRegistrationMode& Mode() const { return mode_; }

    // The context of Part "registration context": ids the window and the save share.
    int PatientId() const { return patientId_; }
    int CurrentVisitId() const { return currentVisitId_; }
    void SetCurrentVisitId(int id) { currentVisitId_ = id; }
    int OutpatientVisitId() const { return outpatientVisitId_; }
    int DefaultWard() const { return defaultWard_; }
    void SetDefaultWard(int wardId) { defaultWard_ = wardId; }
    // A member card that fixes the fee class locks it: a category chosen then keeps it.
    bool MemberLock() const { return memberLock_; }
    void SetMemberLock(bool locked) { memberLock_ = locked; }

    // The visit of that id (script 633); its patient becomes the record's.
    void Load(int visitId);
    // An empty record with the defaults of a new one, for the next registration.
    void NewVisitRecord();
    // The defaults of a new record: dictionaries' default rows, age unit, stay number, kind,
    // status, admission time, operator, validity; the default ward.
    void ApplyNewDefaults();
    // The patient's master data into the record (script 601); his stay number in mode Append.
    void LoadPatient(int vaa01);
    // A person who is not a patient yet (a booking's customer): the record belongs to nobody.
    void ForgetPatient() { patientId_ = 0; }
    // The row into edit state when it is browsed; a field of the row set, when the row has it.
    void BeginEdit();
    void SetValue(const QString& field, const QVariant& value);
    // A stored birth date with the age and unit it gives; false for none (null, or the old
    // systems' 30 December 1899), when the stored age counts instead.
    bool TakeStoredBirthDate(const TMemField& birth);

    // An identity card read (withName) or a number decoded: a patient registered with that number
    // is loaded (an empty address and nation taken from the card); otherwise the card's name
    // (withName), number, birth date with age and unit, sex, nation and address fill the record.
    // The card is kept for SaveIdentityCard.
    void TakeIdentityCard(const IQNIDCardInfo& card, bool withName);
    bool HoldsIdentityCard() const { return card_.has_value(); }
    void ForgetIdentityCard() { card_.reset(); }
    // The card read for this record (photo, authority, validity) kept with the patient.
    void SaveIdentityCard();

    // A birth date typed for a new patient must agree with the one his identity number gives
    // (a card read or the number decoded); raises "出生日期与身份证上出生日期不符，请检查！".
    void CheckTypedBirthDate(const QDate& typed) const;
    // A birth date into the record with the age and unit it gives by the age rule (parameter 58).
    void SetBirthDate(const QDateTime& birth);
    // Leaving the name or the department of a new record: the admission time is now.
    void StampAdmissionTime();
    // What the rules say against saving, in their order: an inpatient number another patient
    // holds, a booking in the past, no outpatient doctor where parameter 116 wants one.
    std::optional<TRegistrationRefusal> SaveRefusal() const;
    // The hospital's hook after a new registration (QNInterface_HpRegistration_After, status 0).
    void AfterRegistration();

    // After the department's look-up: another department than before takes the ward away.
    void DepartmentPicked(int previousDepartment);
    // After the patient category's look-up (BDP07 1: a social-insurance category): whether the
    // insurance number is then required (never with parameter 132); with the global rule of the
    // category's fee class (parameter 18) the fee class is the category's (script 5240), unless a
    // member card locked it.
    bool CategoryPicked(bool socialInsurance);
    // With the global rule of the category's fee class (parameter 18) and no member lock, the fee
    // class of the record's category.
    void TakeCategoryFeeClass();
    // With a ward and a category: the category's credit values (script 3162), both 0 when it has
    // none.
    void RefreshCreditValues();
    // The poverty-relief service's category for the person, when it names one (the end of the
    // save's checks).
    void TakePovertyReliefCategory();
    // The saved registration as the command services are told of it.
    TRegistrationNotice Notice() const;
    // Whether the patient has a registration not yet discharged (script 1135).
    static bool IsRegistered(int vaa01);
    // The patient's standing black-list mark (script 5282); none for no mark or no patient.
    static std::optional<TBlackListMark> BlackListMark(int vaa01);
    // The booking the search row found becomes this registration: its stay is the record's, so the
    // save turns it into the admission.
    void TakeOverBooking(int vae01);
    // Whether fees are booked on the record's stay (script 4166): its admission time then stays.
    bool HasFees() const;
    // The patient (other than the record's) who holds the inpatient number; 0 when nobody does.
    int NumberHeldBy(const QString& number) const;
    // Raises "住院号[..]已经使用，请重新生成！" when another patient holds the number.
    void RefuseNumberHeld(const QString& number) const;

    // The record XML of the save: /Root/VAE1/Item with the record's fields (empty ones empty),
    // then VAC01 and SCF01.
    QString BuildSaveXml(IQNXMLDocument& doc);
    // The statement of the save, as the database expects it.
    static QString SaveStatement();
    // The hospital's named check before a registration ("QN.S.BeforeInhosCheck" with patient and
    // visit): no row passes, else its DoStyle and ShowInfo. Raises when the query fails.
    TSiteCheck CheckNamedQuery();
    // The hospital's check before a registration (QNInterface_InHosRegistration_Before, when
    // parameter 138 is "1"): the record XML (also "VAE1Before.XML" in the work folder) and the
    // visit; answers the procedure's style and text. Raises when the procedure fails.
    TSiteCheck CheckBeforeRegistration();
    // The duplicate-patient search's filter for a new patient (global parameter 108); empty when
    // there is nothing to search for (a patient is loaded, the mode is not Append, no codes).
    QString DuplicateFilter() const;

    // The save proper: codes without their names cleared, the XML (also "VAE1.XML" in the work
    // folder), the procedure with the operator, CallType and the inpatient number's length and
    // prefix (parameters 109 and 110). In mode Append the record takes the new ids and number.
    // Raises with the database's reason; nothing is written then.
    TSaved Save();

private:
    void BeforePost();
    QVariant DictionaryDefault(const QString& column, const QString& table) const;
    QSet<QString> TakeCertificate();
    // The number of the patient's next stay of the record's kind ("QN.HospitalizationTimes").
    int NextStayNumber() const;

    TMemTable row_;
    TRegistrationMode mode_;
    int patientId_ = 0;
    int currentVisitId_ = 0;
    int outpatientVisitId_ = 0;
    int defaultWard_ = 0;
    bool memberLock_ = false;
    std::optional<IQNIDCardInfo> card_;
};
