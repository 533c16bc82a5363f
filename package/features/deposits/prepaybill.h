#pragma once
// One deposit transaction of an inpatient stay as the cashier's bill handles it, without a
// window: the host's parameters and the desk's settings, the mode, the patient's account row, the
// record being entered, the visit's deposits and bills, the payment methods, the checks in their
// order, the bank-card step, the save through QNPatient_PrePay_Entry, the receipt and the account
// message to the patient.

#include "common/money.h"
#include "package/data/memtable.h"
#include "package/features/deposits/payforanother.h"
#include "package/features/deposits/paymentmethods.h"

#include <QString>
#include <functional>
#include <optional>

class TQNInvoice;
class TTerminalPayment;
class TMemberPayment;

// The desk's stored parameters (system 100, module 104004, the settings window's).
namespace deposits {
inline constexpr int ProductId = 100;
inline constexpr int ModuleId = 104004;
QString Parameter(int programId, int no, const QString& def = QString());
} // namespace deposits

// What the host hands the bill as function 30401 (name=value lines); a value that is not a
// number counts as its default.
struct TPrepayBillParams {
    int PatientId = 0;
    int VisitId = 0;
    int WorkFrom = 1;
    QString DefaultMethod;
    int ForbidPayments = 0;
    int PrintMode = 0;

    static TPrepayBillParams FromText(const QString& text);
};

// What the cashier typed.
struct TBillEntry {
    QString ReceiptNo;
    QString Name;
    QString Amount;
    QString Method;
    bool Refunding = false; // the refund toggle is down
};

// A check that failed: the control to go back to (a field code) and the text.
struct TBillRefusal {
    QString Field;
    QString Text;
};

class TPrepayBill {
public:
    struct TSettings {
        int ReceiptPrintMode = -10; // 0 none, 1 print, 2 ask; above 0: receipt numbers in use
        bool AutoTerminal = false;  // the bank-card step runs with every save
        bool AutoClear = false;     // "清空信息" starts checked
        bool RefundMethodLock = false;
        bool RefundCardAsCash = false;
        bool RefundPassword = false; // every refund asks the refund password
        bool FocusNameAfterSave = true;
        bool CheckTypedReceipt = false; // a typed number is checked before the next is taken
        bool SharedBatches = false;
        std::optional<qn::Money> Ceiling; // the largest deposit the desk takes, when set
    };
    // The operator's rights on the desk (from the privileges of the deposit register).
    struct TRights {
        bool Refund = false;
        bool OnlyOwnWard = false;
        bool RefundOwnOnly = false;
    };
    // What a collection did. A deposit saved stays saved whatever fails after it: the printing
    // and the message say what went wrong on their own.
    struct TOutcome {
        qint64 BillId = 0;
        QString BillNo;
        bool Printed = false;
        QString PrintError;
        QString MessageError;
    };

    TPrepayBill();

    // The desk's settings, the banks and the payment methods; once, when the bill is made.
    void Create(int empId, bool terminalAvailable);
    // Function 30401: its parameters, mode "Transfer".
    void ApplyParams(const TPrepayBillParams& params);

    TSettings& Settings() { return settings_; }
    TRights& Rights() { return rights_; }
    TPaymentMethods& Methods() { return methods_; }
    TMemTable& Record() { return record_; }   // the deposit being entered or shown
    TMemTable& Account() { return account_; } // the patient's account row
    TMemTable& List() { return list_; }       // the visit's deposits
    TMemTable& Bills() { return bills_; }     // the visit's bills, for a refund
    TMemTable& Banks() { return banks_; }
    TPayForAnother& PayForAnother() { return payForAnother_; } // "代": the paying member accounts

    QString BillMode = QStringLiteral("Transfer");
    int PatientId = -10;
    int VisitId = -10;
    int RecordId = -1;
    int WorkFrom = 0;
    int ForbidPayments = 0;
    QString DefaultMethod;
    qint64 TerminalTransId = 0;
    qint64 MemberSpendId = 0; // the member card spend this deposit books
    qint64 SavedBillId = 0;
    QString LastBillNo;
    bool ReceiptUsed = false;
    bool ClearPatient = false; // "清空信息"

    // Loading for the mode; a new row in Append and Transfer.
    void LoadForMode();
    // A fresh, empty entry for the current patient and the stay's lists read again (after a
    // refund chosen and not made): nothing of the deposit that was chosen is left to save.
    void NewEntry();
    // The patient picked is forgotten (his name typed over): the bill asks for one again.
    void ForgetPatient();
    // A patient picked: his account row, the visit's deposits and bills.
    void PickPatient(int patientId, int visitId);
    void LoadAccount();
    void LoadList();
    void LoadBills();
    QString PatientName() const;
    QString InpatientNumber() const;

    // The method into the record (name and kind); false when the desk has no such method.
    bool SetMethod(const QString& name);
    QString DefaultMethodName() const { return methods_.DefaultName(DefaultMethod); }

    // An amount as the cashier typed it: digits and one "." with at most four decimals, above 0.
    static std::optional<qn::Money> ParseAmount(const QString& text);
    // The checks of a collection, in their order; none when it may be saved.
    std::optional<TBillRefusal> Validate(const TBillEntry& entry) const;

    // The bank-card step: the amount charged on the terminal (once for this deposit, whatever was
    // tried before); the terminal's method is chosen and the confirmed amount answered.
    bool ChargeTerminal(TTerminalPayment& payment, qn::Money& amount, QString& error);
    // The member card step of OK: with the member card method, the amount spent once from the
    // patient's member account (membercardpay.cpp); false, with the reason in error, stops the save.
    bool CheckMemberCardPay(TMemberPayment& payment, const TBillEntry& entry, QString& error);
    // Whether the bill holds a terminal charge taken and not booked yet.
    bool HasCharge() const;

    // A charge of this stay taken on the terminal and never booked (by this cashier or another,
    // in this bill or one closed or cut off), asked about first where its answer never came and
    // given-back ones settled: the first still charged becomes this bill's terminal transaction,
    // its method chosen; its confirmed amount is answered. None when there is none.
    std::optional<qn::Money> AdoptOpenCharge(TTerminalPayment& payment);

    // "yyyyMMdd" of the workstation followed by the next number of VBL1/VBL02.
    QString NextBillNo();
    static QString SaveStatement();
    // Validates, saves the deposit once and answers its id; raises with the refusal's text.
    qint64 Save(const TBillEntry& entry);
    // The whole collection after the checks: save, then receipt (asked through askPrint when
    // the mode is 2) and the account message, each failure kept apart from the save. The
    // caller reloads what it shows (the next bill's loading does).
    TOutcome Collect(const TBillEntry& entry, TQNInvoice* invoice, int reportId,
                     const std::function<bool()>& askPrint);
    // The deposit's receipt through the receipt service; the number used is answered.
    QString PrintReceipt(TQNInvoice& invoice, const QString& receiptNo, int reportId);
    // The message to the patient's phone, when the host has the message service; empty when sent
    // or not wanted, the reason otherwise.
    QString SendAccountMessage();

private:
    void NewRecord();
    void SetRecord(const char* field, const QVariant& value);

    TSettings settings_;
    TRights rights_;
    TPaymentMethods methods_;
    TMemTable record_;
    TMemTable account_;
    TMemTable list_;
    TMemTable bills_;
    TMemTable banks_;
    TPayForAnother payForAnother_;
};
