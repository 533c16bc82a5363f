#pragma once
// The code tables of the patient record for a new database: the national code sets where they
// exist (sex and marital status of GB/T 2261, ethnic groups of GB 3304, education of GB/T 4658,
// relations of GB/T 4761, occupations of GB/T 6565, medical payment methods of the front page),
// countries by their ISO 3166 numbers, and small demo sets for what each hospital decides itself
// (patient categories, fee classes, payment styles, regions, contract units).

namespace qndb {

class Connection;

// Fills every code table that is still empty; answers how many tables it filled.
int SeedDictionaries(Connection& db);

} // namespace qndb
