#pragma once
// A stay's credit as the credit-limit dialog edits it: one row holding, as texts, the figures read
// with the stay (script 4199: member card and balance, fee and deposit totals, the alarm value,
// credit limit and fee limit, the guarantor and guarantee amount) and the new values the clerk
// sets, with what follows from them (difference and credit limit, the guarantee's extra credit),
// the checks of a guarantor, and the save with its log row.

#include "common/money.h"
#include "package/data/memtable.h"
#include "package/features/credit/creditrules.h"

// The row's fields: the figures, then the new values.
namespace creditfield {
inline const QString MemberCard = QStringLiteral("VCB04");
inline const QString MemberBalance = QStringLiteral("VBU14");
inline const QString FeeTotal = QStringLiteral("VBM05");
inline const QString Alarm = QStringLiteral("BEP05");
inline const QString Credit = QStringLiteral("BEP06");
inline const QString DepositTotal = QStringLiteral("VBM04");
inline const QString Guarantor = QStringLiteral("VAA53");
inline const QString Guarantee = QStringLiteral("VAA54");
inline const QString Limit = QStringLiteral("BEP07");
inline const QString NewAlarm = QStringLiteral("BEP05B");
inline const QString NewCredit = QStringLiteral("BEP06B");
inline const QString Difference = QStringLiteral("CreditDiff");
inline const QString NewGuarantor = QStringLiteral("VAA53B");
inline const QString NewGuarantee = QStringLiteral("VAA54B");
inline const QString NewLimit = QStringLiteral("BEP07B");
inline const QString Memo = QStringLiteral("VBW14");
} // namespace creditfield

class TCreditRecord {
public:
    // Parameters of the admission office (product 100, program 104004).
    static constexpr int kCoefficientParam = 113;
    static constexpr int kGuarantorCheckParam = 126;

    struct TRights {
        bool Alarm = false;  // Action_BjZ: the new alarm value
        bool Credit = false; // Action_Xyed: the new credit limit and the difference
    };
    struct TSettings {
        qn::Money Coefficient = qn::Money::FromInteger(1); // the insurance coefficient
        bool CheckGuarantor = false;                       // a picked guarantor shows his password
    };

    TCreditRecord();

    // The stay's figures (script 4199) and the settings; the new values start as the old ones.
    // Answers whether the stay was found.
    bool Load(int patientId, int visitId);
    TMemTable& Row() { return row_; }
    TRights& Rights() { return rights_; }
    TSettings& Settings() { return settings_; }
    int PatientId() const { return patientId_; }
    int VisitId() const { return visitId_; }
    int CategoryRule() const { return bdp07_; }
    const QString& Category() const { return bdp02_; }

    QString Text(const QString& field) const;
    qn::Money Amount(const QString& field) const { return CreditAmount(Text(field)); }
    // The typed text of a new amount row refused (EQnError with the reason), as the row checks it.
    static void CheckAmount(const QString& field, const QString& text);
    // Every new amount row checked (a row's check may have been passed by a click).
    void CheckAmounts() const;
    // The captions of the rows, as the dialog shows them.
    static QString CaptionOf(const QString& field);

    // After the new credit limit: the difference follows it.
    void CreditLeft();
    // After the difference: the new credit limit follows it; refused when it would fall below 0.
    void DifferenceLeft();
    // The new guarantee amount may be typed only while there is a new guarantor.
    bool GuaranteeEditable() const { return !Text(creditfield::NewGuarantor).trimmed().isEmpty(); }
    // After the new guarantee amount: when it differs from the one handled last, it is shown as
    // money and its extra credit (the server's GetCreditLimit) raises the new credit limit.
    void GuaranteeLeft();
    // The employee picked as guarantor: taken at once, or, with the guarantor check, only when he
    // shows his business password to the host. Answers whether he was taken.
    bool TakeGuarantor(int employeeId, const QString& name);
    // A name typed and not picked stays as it is.
    void SetGuarantor(const QString& name);
    void ClearGuarantor() { SetGuarantor(QString()); }

    // "确定": whether to ask before a credit limit the coefficient does not expect.
    bool AsksCoefficient() const;
    TCreditValues Before() const;
    TCreditValues After() const;
    bool Changed() const { return CreditChanged(Before(), After()); }
    // Saves the change (QNpatient_BEP1_Update) when there is one; answers whether it saved.
    // Raises with the database's reason.
    bool Save();

private:
    void Set(const QString& field, const QString& text);
    void ReadSettings();

    TMemTable row_;
    TRights rights_;
    TSettings settings_;
    int patientId_ = 0;
    int visitId_ = 0;
    int bdp07_ = 0;
    QString bdp02_;
    qn::Money handledGuarantee_;
};
