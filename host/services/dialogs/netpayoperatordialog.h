#pragma once
// The simulated network payment service's training window: the order, the amount and the code the
// patient scans (or the prompt to scan the patient's own code), and the operator's choice.

#include "host/services/devices/netpaygateway.h"

class QWidget;

namespace qnhost {

// The code a scan order shows the patient ("weixin://..." or an Alipay address with the order).
QString NetPayCode(const NetPayRequest& request);
// The messages a scan order sends the window named in its request ("HWND=") while its code is
// shown, so the bill can show the code on the patient's display too.
inline constexpr int kWeChatCodeShown = 0x4669;
inline constexpr int kAlipayCodeShown = 0x466A;
void TellWindowOfPaymentCode(const NetPayRequest& request);
NetPayOutcome AskNetPayOperator(const NetPayRequest& request, QWidget* parent = nullptr);

} // namespace qnhost
