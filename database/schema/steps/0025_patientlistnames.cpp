// The patient list names each patient's medical payment method and shows the remark of his
// latest outpatient visit. A hospital that rewrote the list's named query keeps its own.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

// The UPDATE replaces the named query only while its SqlText still equals the earlier text word
// for word. An edited query matches nothing and stays as it is, with no error. The new text joins
// ABJ1 for ABJ02. It takes VAC46 from the patient's visit with the highest VAC01 (ORDER BY ...
// DESC LIMIT 1), giving NULL when he has no visit. Inside the quoted SQL, '''' is an escaped empty
// string, so an empty or null :BDate or :EDate leaves that bound open.
const char* const kStatements = R"SQL(
UPDATE Sys_NamedQueries SET SqlText =
  'SELECT a.*, s.ABW02, j.ABJ02, (SELECT o.VAC46 FROM VAC1 o WHERE o.VAA01 = a.VAA01 ORDER BY o.VAC01 DESC LIMIT 1) AS VAC46, b.* FROM VAA1 a LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01 LEFT JOIN ABJ1 j ON j.ABJ01 = a.ABJ01 LEFT JOIN V_PatientStay b ON b.VAA01S = a.VAA01 WHERE (CAST(:BCK01 AS INTEGER) <= 0 OR b.BCK01C = CAST(:BCK01 AS INTEGER)) AND (CAST(:Atype AS INTEGER) = 0 OR (CAST(:Atype AS INTEGER) = 1 AND b.VAE04 = 0 AND b.VAE26 IS NULL AND b.VAE44 BETWEEN 1 AND 4) OR (CAST(:Atype AS INTEGER) = 2 AND b.VAE26 IS NOT NULL) OR (CAST(:Atype AS INTEGER) = 3 AND b.VAE01 IS NULL) OR (CAST(:Atype AS INTEGER) = 4 AND b.VAE04 IN (1, 2) AND b.VAE26 IS NULL)) AND (COALESCE(:BDate, '''') = '''' OR a.VAA75 >= :BDate) AND (COALESCE(:EDate, '''') = '''' OR a.VAA75 <= :EDate) ORDER BY a.VAA01'
WHERE Name = 'QN.S.QueryPatient' AND SqlText =
  'SELECT a.*, s.ABW02, b.* FROM VAA1 a LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01 LEFT JOIN V_PatientStay b ON b.VAA01S = a.VAA01 WHERE (CAST(:BCK01 AS INTEGER) <= 0 OR b.BCK01C = CAST(:BCK01 AS INTEGER)) AND (CAST(:Atype AS INTEGER) = 0 OR (CAST(:Atype AS INTEGER) = 1 AND b.VAE04 = 0 AND b.VAE26 IS NULL AND b.VAE44 BETWEEN 1 AND 4) OR (CAST(:Atype AS INTEGER) = 2 AND b.VAE26 IS NOT NULL) OR (CAST(:Atype AS INTEGER) = 3 AND b.VAE01 IS NULL) OR (CAST(:Atype AS INTEGER) = 4 AND b.VAE04 IN (1, 2) AND b.VAE26 IS NULL)) AND (COALESCE(:BDate, '''') = '''' OR a.VAA75 >= :BDate) AND (COALESCE(:EDate, '''') = '''' OR a.VAA75 <= :EDate) ORDER BY a.VAA01';
)SQL";

} // namespace

// The step's number, 25, places it between the certificates step that creates VAC1 and the later
// steps. The subquery reads VAC1, so this step cannot run before step 24.
Migration PatientListNamesStep() {
    return {25, QStringLiteral("patient list names"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
