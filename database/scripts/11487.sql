-- The terminal transaction of a deposit record.
SELECT FAF01 FROM VBL1 WHERE VBL01 = %d
