-- One deposit record by its id, with the refund that refunded it (RefundedBy, 0 when none).
SELECT b.VBL01, b.VBL01A, b.VBL02, b.VBL03, b.VBL04, b.VBL05, b.VBL11, b.VBL12, b.VBL13, b.VBL14,
       b.VBL15, b.VBL18, b.VBL19, b.VAA01, b.VAA07, b.BCK01, b.BAQ03, b.BBO02, b.BCE01, b.BCE02,
       b.BCE03, b.FAF01, b.VBU01, b.VAK01,
       COALESCE((SELECT MIN(r.VBL01) FROM VBL1 r WHERE r.VBL01A = b.VBL01 AND r.VBL05 = 1), 0) AS RefundedBy
FROM VBL1 b
WHERE b.VBL01 = %d
