-- Deposit records of a visit (patient, visit, 1 the visit's list; -1, -1, 0 no row: the record's
-- columns only), oldest first, with the department's name.
SELECT b.VBL01, b.VBL01A, b.VBL02, b.VBL03, b.VBL04, b.VBL05, b.VBL11, b.VBL12, b.VBL13, b.VBL14,
       b.VBL15, b.VBL18, b.VBL19, b.VAA01, b.VAA07, b.BCK01, d.BCK03, b.BAQ03, b.BBO02, b.BCE01,
       b.BCE02, b.BCE03, b.FAA01, b.FAF01, b.VBU01, b.VAK01
FROM VBL1 b
LEFT JOIN BCK1 d ON d.BCK01 = b.BCK01
WHERE b.VAA01 = %d AND b.VAA07 = %d AND %d = 1
ORDER BY b.VBL18, b.VBL01
