#pragma once
// The deposit desk's process-wide clients (the bank-card terminal and the receipt service) live
// while the package is attached to the host; they go with it.

void DepositServicesListener(int event);
