-- The patient list, 留观病人 (the current stay an observation, not discharged). The caller's condition (the text argument, starting with
-- " and") names the patient a and the current stay b.
SELECT a.*, s.ABW02, j.ABJ02, b.* FROM VAA1 a LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01
LEFT JOIN ABJ1 j ON j.ABJ01 = a.ABJ01
LEFT JOIN V_PatientStay b ON b.VAA01S = a.VAA01
WHERE b.VAE04 IN (1, 2) AND b.VAE26 IS NULL %s
ORDER BY a.VAA01
