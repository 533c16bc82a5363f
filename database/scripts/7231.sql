-- The admission certificate of an outpatient visit: the doctor who issued it, the department he
-- admits the patient to, the diagnosis, the contact person and phone, the deposit he asks for.
SELECT c.BCE02, c.BCE03, c.BCK01, d.BCK03, c.BAK01A, c.VAO15, c.VBN07, c.VBN08, c.VBN09
FROM VAC1_Certificate c
LEFT JOIN BCK1 d ON d.BCK01 = c.BCK01
WHERE c.VAC01 = %d
