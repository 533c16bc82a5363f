#pragma once
// The network payment record (FHN1): every scanned-code or terminal payment and refund is kept,
// saved through the server's Pay_FHN1_Update.

#include <QString>

class TCoreDM;

// params: name=value lines (VAA01, VAA07, VBL01, ACF01, BillNo, APlace, Amount, AOldBillNo). An
// empty text saves nothing. recordId 0 adds a record and answers its id; otherwise updates it.
void SaveNetPayRecord(TCoreDM& dm, int& recordId, const QString& params, int fhn08, const QString& fhn20,
                      const QString& fhn06, int fhn07, const QString& fhn12, int fhn21);
