/*
 * On the host's release event, drops the bank-card terminal, network payment and receipt clients
 * so that the next use makes them afresh; other events do nothing.
 */
#include "package/features/deposits/depositservices.h"

#include "package/core/qnapplication.h"
#include "package/features/deposits/commonnetpos.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/qninvoice.h"

void DepositServicesListener(int event) {
    if (event == qn::EventReleased) {
        TCommonPOS::Release();
        TCommonNetPos::Release();
        TQNInvoice::Release();
    }
}
