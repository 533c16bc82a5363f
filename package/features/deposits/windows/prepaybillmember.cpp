// The deposit bill's member card commands: the patient read from his member card ("会员卡"), the
// members paying for him ("代"), and the member card step of OK.

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/features/deposits/membercard.h"
#include "package/features/deposits/memberpayment.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/ui/showmsg.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString kCaption = QStringLiteral("提示");

} // namespace

void Tfrm_QNpatient_VALYj_Edit::ReadMemberCard() {
    try {
        QString message;
        const std::optional<TMemberStay> stay = FindPatientByMemberCard(message);
        if (!stay) {
            if (!message.isEmpty())
                ShowMsg(message, kCaption, qn::mb::IconInformation);
            return;
        }
        bill_.PickPatient(stay->PatientId, stay->VisitId);
        ShowBill();
        amount_->setFocus();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

void Tfrm_QNpatient_VALYj_Edit::PayForAnother() {
    const std::optional<qn::Money> typed = TPrepayBill::ParseAmount(amount_->text());
    if (!typed) {
        ShowMsg(QStringLiteral("请输入代付金额！"), kCaption, qn::mb::IconInformation);
        amount_->setFocus();
        return;
    }
    if (bill_.PatientId <= 0 || bill_.VisitId <= 0) {
        Refuse({QStringLiteral("VAA05"), QStringLiteral("病人不能为空.")});
        return;
    }
    qn::Money amount = *typed;
    QString error;
    // A service that fails changes nothing on the bill.
    if (!bill_.PayForAnother().Ask(bill_.PatientId, bill_.VisitId, bill_.InpatientNumber(), amount,
                                   bill_.Methods().PayForAnother, error)) {
        if (!error.isEmpty())
            ShowMsg(error, kCaption, qn::mb::IconError);
        return;
    }
    amount_->setText(amount.ToText());
    upper_->setText(QnApplication().AmountInWords(2, amount));
}

bool Tfrm_QNpatient_VALYj_Edit::PayByMemberCard(const TBillEntry& entry) {
    TMemberPayment payment;
    QString error;
    if (bill_.CheckMemberCardPay(payment, entry, error))
        return true;
    // What was refused, and why: the cashier must not try blindly again.
    if (!error.isEmpty())
        ShowMsg(error, kCaption, qn::mb::IconError);
    return false;
}
