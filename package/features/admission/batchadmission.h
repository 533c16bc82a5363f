#pragma once
// Batch admission: a list of patients read from identity and insurance cards, and one set of
// admission data (department, ward, admission diagnosis, doctor, memo) for all of them. Each
// listed patient is admitted on his own through the registration record's save: his own
// transaction, his own stay and inpatient number. A patient who cannot be admitted is named with
// the reason and stays in the list; the admitted leave it, so a second run admits nobody twice.

#include "host/api/iqnidcard.h"
#include "package/data/memtable.h"
#include "package/data/recordpicker.h"
#include "package/features/admission/registrationrecord.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class IQNIDCard;
class TPersonalInfo;

struct TBatchAdmitted {
    QString Name;
    QString InpatientNumber;
    int VisitId = 0;
    QString Note; // the hospital's hook after the admission failed with this
};

struct TBatchRefused {
    QString Name;
    QString Reason;
};

// What a run of the admission did.
struct TBatchReport {
    QList<TBatchAdmitted> Admitted;
    QList<TBatchRefused> Refused;
    // "保存成功。" when every listed patient was admitted; the count of each; who was not and why.
    QString Summary() const;
    // Who was admitted, with his inpatient number.
    QString Details() const;
    QString Text() const;
};

// The sex as the list shows it: "未知" 0, "男" 1, "女" 2; another code as it is.
QString SexName(const QString& code);

class TBatchAdmission {
public:
    TBatchAdmission();

    // The listed patients (the shape of script 18309, the sex's name ABW02, and Reason: why the
    // last run refused him).
    TMemTable& Patients() { return patients_; }
    // The one row of admission data: department BCK01C/BCK03C, ward BCK01D/BCK03D, diagnosis
    // BAK01C/BAK05C, doctor BCE02C/BCE03C, memo VAE83.
    TMemTable& Data() { return data_; }

    // The empty list (script 18309 with -1) and an empty row of admission data.
    void Open();

    // The look-ups of the admission data, by the row that opens them.
    static const QList<TRecordPicker>& Pickers();
    static const TRecordPicker* PickerOf(const QString& row);
    // Whether the row's look-up may open: the wards are the department's, none before one.
    bool MayPick(const QString& row) const;
    // After the department's look-up: another department than before takes the ward away.
    void DepartmentPicked(int previousDepartment);

    // A registered patient's stored row appended (script 18309); false when he has none. A patient
    // listed already is not listed twice: his row becomes current.
    bool AddRegistered(int vaa01);
    // An identity card read: its registered patient, or a row from the card.
    void TakeIdentityCard(const IQNIDCardInfo& card);
    // An insurance card read (the person and the card's number): its registered patient
    // (script 18311), or the card's person. The current row takes the card only when it is that
    // person's (the same card number, or the same identity number without a card); another
    // person's card is a new row.
    void TakeInsuranceCard(TPersonalInfo& person, const QString& cardNo);

    // A read on the open reader (waiting as long as it takes): its card taken, true. No card read
    // (taken away, cancelled) is false; a reader that is not ready or fails raises with its text.
    bool ReadIdentityCard(IQNIDCard& reader);
    // The insurance component's card reading (function 100210) for the institution: its card
    // taken, true; raises "请选择保险机构。" without an institution and the component's text when it
    // fails (result 3); any other result is false.
    bool ReadInsuranceCard(int institution);

    // The first admission data missing, in order: department, ward, diagnosis (the row and text).
    std::optional<TRegistrationRefusal> MissingData() const;
    // Raises "请先读卡添加需要入院的病人。" for an empty list.
    void RefuseEmptyList() const;

    // Admits every listed patient, one after the other, each in his own transaction; progress is
    // told after each (done, total). Admitted patients leave the list, refused ones keep their row
    // with the reason.
    TBatchReport AdmitAll(const std::function<void(int done, int total)>& progress = {});

private:
    // Admits the current row's patient; raises with the reason he is not admitted.
    TBatchAdmitted AdmitCurrent();
    void FillNewPatient(TRegistrationRecord& record) const;
    void FillAdmissionData(TRegistrationRecord& record) const;
    bool ShowListed(const QString& field, const QVariant& value);
    void AppendCardRow();

    TMemTable patients_;
    TMemTable data_;
};
