#pragma once
// Demo visit cards: three demo patients with a card each (one paid in cash, one on account, one
// taken back), issued and returned through the card procedures as a desk does it.

namespace qndb {

class Connection;

// Adds them when no card was issued yet and the demo patients are there; answers whether it did.
bool SeedDemoCards(Connection& db);

} // namespace qndb
