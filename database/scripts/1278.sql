-- The patient list, 门诊病人 (never admitted). The caller's condition (the text argument, starting with
-- " and") names the patient a and the current stay b. VAC46 is the remark of his latest
-- outpatient visit.
SELECT a.*, s.ABW02, j.ABJ02,
       (SELECT o.VAC46 FROM VAC1 o WHERE o.VAA01 = a.VAA01 ORDER BY o.VAC01 DESC LIMIT 1) AS VAC46,
       b.*
FROM VAA1 a LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01 LEFT JOIN ABJ1 j ON j.ABJ01 = a.ABJ01
LEFT JOIN V_PatientStay b ON b.VAA01S = a.VAA01
WHERE b.VAE01 IS NULL %s
ORDER BY a.VAA01
