/*
 * Simulates the mobile-payment desk. NetPayCode builds the text a patient would scan for the two
 * known services, TellWindowOfPaymentCode sends a custom event to each window named in the request
 * text, and AskNetPayOperator shows the amount, the code text and its QR picture, and turns the
 * operator's button into a NetPayOutcome.
 */
#include "host/services/dialogs/netpayoperatordialog.h"

#include "host/services/dialogs/qrmatrix.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace qnhost {

// Any other service gives empty text, which AskNetPayOperator turns into a prompt to scan the
// patient's own payment code.
QString NetPayCode(const NetPayRequest& request) {
    if (request.service == QLatin1String("IQNNetPOSWeChat"))
        return QStringLiteral("weixin://wxpay/bizpayurl?pr=") + request.billNo;
    if (request.service == QLatin1String("IQNNetPOSAliPay"))
        return QStringLiteral("https://qr.alipay.com/") + request.billNo;
    return QString();
}

void TellWindowOfPaymentCode(const NetPayRequest& request) {
    const bool weChat = request.service == QLatin1String("IQNNetPOSWeChat");
    if (!weChat && request.service != QLatin1String("IQNNetPOSAliPay"))
        return;
    // Lines are split on CRLF; every HWND= line whose value parses as an unsigned number and finds
    // a widget gets the event, so several windows may be told, and bad or unknown handles are
    // skipped silently.
    for (const QString& line : request.text.split(QStringLiteral("\r\n"))) {
        if (!line.startsWith(QLatin1String("HWND=")))
            continue;
        bool ok = false;
        const WId handle = WId(line.mid(5).toULongLong(&ok));
        if (QWidget* window = ok ? QWidget::find(handle) : nullptr) {
            // The event type is chosen by service; sendEvent delivers it synchronously before the
            // loop goes on.
            QEvent shown(QEvent::Type(weChat ? kWeChatCodeShown : kAlipayCodeShown));
            QCoreApplication::sendEvent(window, &shown);
        }
    }
}

NetPayOutcome AskNetPayOperator(const NetPayRequest& request, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("移动支付平台(模拟)"));
    auto* layout = new QVBoxLayout(&dialog);
    const QString code = NetPayCode(request);
    const QString prompt = code.isEmpty()
                               ? QStringLiteral("请扫描病人的付款码")
                               : QStringLiteral("请病人扫码支付：<br><tt style='font-size:14pt'>%1</tt>")
                                     .arg(code.toHtmlEscaped());
    layout->addWidget(new QLabel(
        QStringLiteral("<h3>收款 %1 元</h3>订单号 %2　(%3)<p>%4</p>")
            .arg(request.amount.ToFixed(2), request.billNo.toHtmlEscaped(), request.service, prompt),
        &dialog));
    auto* buttons = new QDialogButtonBox(&dialog);
    // Starting at Scanning makes closing without a button mean the patient is still paying.
    NetPayOutcome outcome = NetPayOutcome::Scanning;
    const auto add = [&](const QString& caption, NetPayOutcome result) {
        QPushButton* button = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        // result is captured by value since add's parameter ends when add returns.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&, result] {
            outcome = result;
            dialog.accept();
        });
        return button;
    };
    add(QStringLiteral("已支付(&A)"), NetPayOutcome::Approve)->setDefault(true);
    add(QStringLiteral("取消支付(&D)"), NetPayOutcome::Decline);
    add(QStringLiteral("病人仍在扫码(&W)"), NetPayOutcome::Scanning);
    add(QStringLiteral("已支付但应答丢失(&L)"), NetPayOutcome::ApproveReplyLost);
    // The code the patient scans with his phone, as a real desk's screen shows it.
    const QImage picture = QrMatrix::Encode(code).Image(4);
    if (!picture.isNull()) {
        auto* shown = new QLabel(&dialog);
        shown->setObjectName(QStringLiteral("PaymentCode"));
        shown->setPixmap(QPixmap::fromImage(picture));
        shown->setAlignment(Qt::AlignCenter);
        layout->addWidget(shown);
    }
    // The buttons are added last, so the picture sits between the text and them.
    layout->addWidget(buttons);
    dialog.exec(); // closed without a choice: the patient is still paying
    return outcome;
}

} // namespace qnhost
