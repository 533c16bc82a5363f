#pragma once
// The simulated network payment service's training window: the order, the amount and the code the
// patient scans (or the prompt to scan the patient's own code), and the operator's choice.

#include "host/services/devices/netpaygateway.h"

class QWidget;

namespace qnhost {

// The code a scan order shows the patient ("weixin://..." or an Alipay address with the order).
QString NetPayCode(const NetPayRequest& request);
NetPayOutcome AskNetPayOperator(const NetPayRequest& request, QWidget* parent = nullptr);

} // namespace qnhost
