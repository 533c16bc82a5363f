/*
 * Each call builds a modal dialog that shows the request and one button per outcome. A button's
 * handler stores its outcome in a local variable and accepts the dialog, and exec blocks until
 * then. Closing the window any other way leaves the initial TimeOut.
 */
#include "host/services/dialogs/posoperatordialog.h"

#include "common/paramtext.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qnhost {

PosOutcome AskPosOperator(const PosRequest& request, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("银行卡终端(模拟)"));
    auto* layout = new QVBoxLayout(&dialog);
    // The two values shown as the patient and inpatient ids are read from the request text under
    // the names VAA01 and VAA07.
    const qn::TParamText lines(request.text);
    // A kind of 2 is shown as a refund; every other kind is shown as a payment.
    const QString what = request.kind == 2 ? QStringLiteral("退款") : QStringLiteral("消费");
    auto* text = new QLabel(QStringLiteral("<h3>%1 %2 元</h3>病人ID %3　住院ID %4　交易号 %5")
                                .arg(what, request.amount.ToFixed(2), lines.Text(QStringLiteral("VAA01")),
                                     lines.Text(QStringLiteral("VAA07")))
                                .arg(request.transId),
                            &dialog);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(&dialog);
    PosOutcome outcome = PosOutcome::TimeOut;
    const auto add = [&](const QString& caption, PosOutcome result) {
        QPushButton* button = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        // The handler captures outcome and dialog by reference, which works because exec returns
        // before either local goes out of scope.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&, result] {
            outcome = result;
            dialog.accept();
        });
        return button;
    };
    // Approve is the default button, so Enter approves.
    add(QStringLiteral("批准(&A)"), PosOutcome::Approve)->setDefault(true);
    add(QStringLiteral("拒绝(&D)"), PosOutcome::Decline);
    add(QStringLiteral("超时(&T)"), PosOutcome::TimeOut);
    add(QStringLiteral("批准但应答丢失(&L)"), PosOutcome::ApproveReplyLost);
    layout->addWidget(buttons);
    dialog.exec(); // closed without a choice: the terminal timed out
    return outcome;
}

} // namespace qnhost
