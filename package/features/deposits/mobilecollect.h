#pragma once
// The bill's network payment step, run before a collection is saved: for the scanned WeChat and
// Alipay codes, the patient's payment codes and the payment interface commands, the service is
// asked (once for this deposit, whatever was tried before) and its confirmed transaction number and
// amount go into the bill's record. Raises the method's failure text with the reason.

#include <QtGlobal>

class TPrepayBill;
struct TBillEntry;

// True when the entry's method needed the step (and it paid); false for other methods.
bool PayBillByNetwork(TPrepayBill& bill, const TBillEntry& entry, quint64 window);
