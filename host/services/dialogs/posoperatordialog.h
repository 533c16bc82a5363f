#pragma once
// The training window of the simulated bank-card terminal: it shows what the terminal is asked
// (payment or refund, amount, the patient's ids) and lets the operator approve, decline, let it
// time out, or approve with the answer lost on its way back.

#include "host/services/devices/posterminal.h"

class QWidget;

namespace qnhost {

PosOutcome AskPosOperator(const PosRequest& request, QWidget* parent = nullptr);

} // namespace qnhost
