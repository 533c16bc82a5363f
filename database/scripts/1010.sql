-- The bills of a visit (patient, visit) that may be chosen for a refund: collections neither
-- settled nor refunded.
SELECT b.VBL01, b.VBL02, b.VBL13, b.VBL14 FROM VBL1 b
WHERE b.VAA01 = %d AND b.VAA07 = %d AND b.VBL05 = 0 AND b.VAK01 = 0
  AND NOT EXISTS (SELECT 1 FROM VBL1 r WHERE r.VBL01A = b.VBL01 AND r.VBL05 = 1)
ORDER BY b.VBL18, b.VBL01
