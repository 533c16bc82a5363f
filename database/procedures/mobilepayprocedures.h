#pragma once
// The payments asked of the network payment services (FHP1) as a deposit books them.

#include "common/money.h"
#include "database/engine/procedureregistry.h"

namespace qndb {

// Whether a payment kind (AAO01) is paid through a network payment service: the scanned WeChat and
// Alipay codes, the patient's payment codes and the payment interface commands.
bool IsNetPayKind(const QString& kind);

// Books the confirmed payment whose service transaction number is vbl11 with the deposit vbl01, in
// the deposit's transaction: one statement, so that of two bookings only one finds it paid. Raises
// when the stay has no such confirmed payment of that amount, or when it is booked already.
void BookNetPayment(ProcedureCall& call, const QString& vbl11, qint64 vae01, const qn::Money& amount,
                    qint64 vbl01);

} // namespace qndb
