#pragma once
// The guarantees of one patient's stay as "担保信息管理" keeps them: the list (script 979), the
// input row (a new guarantee, or one taken from the list with script 983), its checks, and the
// save and delete through QNPatient_VBN1_Save and QNPatient_VBN1_Delete, which rewrite the
// patient's guarantee summary in the same transaction.

#include "common/money.h"
#include "package/data/memtable.h"

#include <QDateTime>

// The input box's values: a new guarantee has Id 0.
struct TGuaranteeInput {
    int Id = 0;
    QString Guarantor;
    QString AmountText;
    bool Temporary = false;
    bool Unlimited = false;
    QDateTime Expiry; // invalid: none
};

class TGuarantees {
public:
    static constexpr int kListScript = 979;
    static constexpr int kRowScript = 983;

    TGuarantees();

    // The stay's guarantees and an empty input row.
    void Open(int patientId, int visitId);
    void Reload();
    TMemTable& List() { return list_; }
    int PatientId() const { return patientId_; }
    int VisitId() const { return visitId_; }

    TGuaranteeInput& Input() { return input_; }
    // A new, empty input row.
    void NewInput();
    // The guarantee of the list into the input row ("修改"); raises when it is gone.
    void Edit(int guaranteeId);
    // "不限额度": the amount becomes the unlimited amount (ticked) or 0 (cleared); a guarantee
    // without limit is not temporary.
    void SetUnlimited(bool unlimited);

    // The checks of "保存": raises EGuaranteeRefusal naming the field (VBN04, VBN05).
    void Check() const;
    // Saves the input row (a new guarantee draws its VBN01 from the sequence), then a new input
    // row and the list reloaded. Raises with the database's reason; the input row is kept then.
    void Save();
    // Deletes the guarantee; the list reloaded.
    void Delete(int guaranteeId);

    // The list's total and count, as its footer shows them.
    qn::Money Total() const;
    int CurrentId() const;
    bool CanAdd() const { return list_.IsEmpty(); }
    bool CanChange() const { return !list_.IsEmpty(); }

private:
    TMemTable list_;
    TGuaranteeInput input_;
    int patientId_ = 0;
    int visitId_ = 0;
};
