-- The patient list, 所有病人. The caller's condition (the text argument, starting with
-- " and") names the patient a and the current stay b.
SELECT a.*, s.ABW02, b.* FROM VAA1 a LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01
LEFT JOIN V_PatientStay b ON b.VAA01S = a.VAA01
WHERE 1 = 1 %s
ORDER BY a.VAA01
