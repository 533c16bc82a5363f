-- The patient list, 在院病人 (the current stay an admission, not discharged, in or waiting for its ward). The caller's condition (the text argument, starting with
-- " and") names the patient a and the current stay b.
SELECT a.*, s.ABW02, j.ABJ02, b.* FROM VAA1 a LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01
LEFT JOIN ABJ1 j ON j.ABJ01 = a.ABJ01
LEFT JOIN V_PatientStay b ON b.VAA01S = a.VAA01
WHERE b.VAE04 = 0 AND b.VAE26 IS NULL AND b.VAE44 BETWEEN 1 AND 4 %s
ORDER BY a.VAA01
