#pragma once
// The cashier's deposit bill ("预交款单据"): one deposit of an inpatient stay collected with cash,
// a transfer or the bank-card terminal, saved with its bill number, its receipt printed. The
// window shows the bill's record and asks; the rules live in TPrepayBill. Enter moves on; Alt+S
// confirms, Escape cancels.

#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/prepayrefund.h"
#include "package/features/display/billdisplay.h"
#include "package/ui/dform.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TQnDataGrid;

class Tfrm_QNpatient_VALYj_Edit : public TDForm {
    Q_OBJECT
public:
    explicit Tfrm_QNpatient_VALYj_Edit(QWidget* parent = nullptr);
    ~Tfrm_QNpatient_VALYj_Edit() override;

    void AfterConstruction() override;
    // Function 30401: "VAA01", "VAA07", "WorkFrom", "DefBBP02", "ForbidPayMents", "IsPrint".
    void SetParams(const QString& param) override;

    // The register's and the admission windows' ways in. After the window closes the caller's
    // refresh runs, whatever the result.
    // passwordGiven: the caller asked the refund password for the record already.
    static int ShowPrepayBill(const QString& tableCode, const QString& mode, int recordId,
                              const std::function<void()>& refresh, QWidget* parent = nullptr,
                              bool passwordGiven = false);
    static int ShowPrepayBillForVisit(int patientId, int visitId, int showSecondPicker, const QString& mode,
                                      const std::function<void()>& refresh = {}, QWidget* parent = nullptr);

    TPrepayBill& Bill() { return bill_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* AmountEdit() const { return amount_; }
    QLineEdit* ReceiptEdit() const { return receipt_; }
    QComboBox* MethodBox() const { return method_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* BankButton() const { return bank_; }
    QCheckBox* ContinueBox() const { return continue_; }

    // "确定(&S)": checks, collects, prints and goes on or closes. Answers whether it saved.
    bool Confirm();
    // "银行卡": the amount charged on the terminal.
    void ChargeCard();
    // "会员卡": the patient of the member card on the reader (prepaybillmember.cpp).
    void ReadMemberCard();
    // "代": the members' accounts paying for this patient, read by the member card service.
    void PayForAnother();
    QPushButton* MemberButton() const { return member_; }
    QPushButton* PayForAnotherButton() const { return payOther_; }
    // The name's picker: a patient in hospital.
    void PickPatient();
    // What the window shows after a load or a pick.
    void ShowBill();
    // A deposit of the stay chosen for a refund (the bill box, the register's "退款").
    void SelectForRefund(qint64 depositId);
    // "退" (and OK while a deposit is chosen): asks, gives the money back, saves the refund.
    bool RefundBill();
    QComboBox* BillBox() const { return billBox_; }
    QToolButton* RefundButton() const { return refund_; }
    // The payment code on the patient display: 1 WeChat, 2 Alipay. The payment components ask for
    // it with the events 18025 (WeChat) and 18026 (Alipay) sent to the bill.
    void ShowPaymentCode(int qrCode);
    static constexpr int WeChatCodeEvent = 0x4669;
    static constexpr int AlipayCodeEvent = 0x466A;
    TBillDisplay& Display() { return display_; }

protected:
    void FirstShow() override;
    void done(int result) override;
    bool event(QEvent* e) override;

private:
    void Build();
    void LoadMode();
    void OfferPendingCharges();
    // A charge of the stay shown, never booked: offered to this bill.
    void OfferOpenCharge();
    void MethodChanged();
    void AmountLeft();
    void ShowAccount();
    void NextReceiptNumber();
    void FillBills();
    void ClearRefund();
    TBillEntry Entry() const;
    // The member card step of OK: false when the save must not go on (the reason shown).
    bool PayByMemberCard(const TBillEntry& entry);
    void Refuse(const TBillRefusal& refusal);
    // The bill's update of the patient display, with the amount as typed.
    void ShowOnDisplay(int event, int status, int qrCode);

    TPrepayBill bill_;
    TPrepayRefund refundOf_{bill_};
    TBillDisplay display_;
    bool refundSelected_ = false;
    int reportId_ = 0;
    int showSecondPicker_ = 0;
    bool saving_ = false;
    qint64 passwordGivenFor_ = 0; // the deposit whose refund the refund password was given for

    QLineEdit* receipt_ = nullptr;
    QToolButton* nextReceipt_ = nullptr;
    QToolButton* sharedBatch_ = nullptr;
    QComboBox* billBox_ = nullptr;
    QToolButton* refund_ = nullptr;
    QLineEdit* name_ = nullptr;
    QToolButton* pickName_ = nullptr;
    QComboBox* method_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLabel* upper_ = nullptr;
    QLabel* unitLabel_ = nullptr;
    QLineEdit* unit_ = nullptr;
    QLabel* bankLabel_ = nullptr;
    QComboBox* bankBox_ = nullptr;
    QLabel* accountLabel_ = nullptr;
    QLineEdit* account_ = nullptr;
    QDateTimeEdit* time_ = nullptr;
    QLineEdit* memo_ = nullptr;
    QTableWidget* patient_ = nullptr;
    QGroupBox* listGroup_ = nullptr;
    TQnDataGrid* list_ = nullptr;
    QCheckBox* continue_ = nullptr;
    QCheckBox* clear_ = nullptr;
    QPushButton* bank_ = nullptr;
    QPushButton* member_ = nullptr;
    QPushButton* payOther_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
