#pragma once
// The first entries of the diagnosis catalogue: common western diagnoses with their ICD-10 codes
// and traditional-medicine diagnoses by name, enough to admit patients with until the hospital
// imports its licensed catalogue.

namespace qndb {

class Connection;

// Adds them when the catalogue is empty; answers whether it did.
bool SeedDiagnoses(Connection& db);

} // namespace qndb
