-- Diagnosis names of the hospital itself whose name or input codes hold the quoted pattern of the
-- caller; with 1 only those in use. The catalogue entry a name is tied to gives its ICD code
-- (BAK01 null: a name without an entry).
SELECT c.CAM04, c.BAK01, COALESCE(b.BAK02, c.BAK02) AS BAK02, c.ABBRP
FROM CAM1 c LEFT JOIN BAK1 b ON b.BAK01 = c.BAK01
WHERE (c.CAM04 LIKE %0:s OR c.ABBRP LIKE UPPER(%0:s) OR c.ABBRW LIKE UPPER(%0:s)) AND (c.Stopped = 0 OR %1:d = 0)
ORDER BY c.CAM04, c.CAM01
