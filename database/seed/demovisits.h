#pragma once
// Two demo inpatient stays for a new database, so that the admission windows have a visit to show:
// demo patients 1 and 2, registered to the medical and surgical wards.

namespace qndb {

class Connection;

// Adds the demo stays when there are no visits yet and the demo patients are there; answers
// whether it did.
bool SeedDemoVisits(Connection& db);
// Two demo outpatient visits with admission certificates not yet registered (demo patients 3 and
// 5), when there are no outpatient visits yet; answers whether it added them.
bool SeedDemoCertificates(Connection& db);
// The demo hospital at once: departments and wards, dictionaries, patients and their stays.
void SeedDemoHospital(Connection& db);

} // namespace qndb
