#pragma once
// Demo deposit receipt batches (kind 3): a thousand numbers for each demo employee of the
// admission office and the cashier's desk (SJ00000001-SJ00001000 the first, SJ00001001-... the
// next), and one shared batch after them.

namespace qndb {

class Connection;

// Adds the batches when there are none yet and the demo employees are there (a hospital's own
// staff get none); answers whether it did.
bool SeedDemoReceiptBatches(Connection& db);

} // namespace qndb
