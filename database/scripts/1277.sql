-- The patient list, 出院病人 (the current stay discharged). The caller's condition (the text argument, starting with
-- " and") names the patient a and the current stay b.
SELECT a.*, s.ABW02, j.ABJ02, b.* FROM VAA1 a LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01
LEFT JOIN ABJ1 j ON j.ABJ01 = a.ABJ01
LEFT JOIN V_PatientStay b ON b.VAA01S = a.VAA01
WHERE b.VAE26 IS NOT NULL %s
ORDER BY a.VAA01
