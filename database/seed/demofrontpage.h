#pragma once
// A coded front page for the second demo stay (the appendicitis), so that the records office's
// window shows a page as it is worked: diagnoses coded from the catalogue and the operation done.

namespace qndb {

class Connection;

// Adds the page when the demo stay has none and its catalogue entries are there; answers whether
// it did.
bool SeedDemoFrontPage(Connection& db);

} // namespace qndb
