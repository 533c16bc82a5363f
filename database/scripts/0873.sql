-- Patients by their outpatient number, for the registration's "门诊号" box. Records merged away
-- are not offered.
SELECT a.VAA01, a.VAA03, a.VAA05, s.ABW02, a.VAA10, a.VAA15
FROM VAA1 a
LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01
WHERE COALESCE(a.VAA61, 0) <> 2 AND a.VAA03 IS NOT NULL AND a.VAA03 <> ''
ORDER BY a.VAA03
