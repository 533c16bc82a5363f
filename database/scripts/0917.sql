-- The deposit register: deposits and refunds with the patient, the stay's account and the
-- cashier; the caller appends its filters (" and a.BCE01=..", " and a.VBL18 between '..' and '..'",
-- " and VAE94='..'", " and VAA05='..'", " and VBL05=0", " and isnull(a.VAK01,0)=0 ",
-- " and g.BCK01C=.."). RefundedBy names the refund of a collection (0 when none); VBL17 counts the
-- receipts printed for the bill and not voided.
SELECT a.VBL01, a.VBL02, a.VBL03, n.VAE94 AS VAA04, p.VAA05, s.ABW02, p.VAA10, d.BCK03, a.VBL13,
       COALESCE(m.VBM04, 0) AS VBM04, COALESCE(m.VBM05, 0) AS VBM05,
       COALESCE(m.VBM04, 0) - COALESCE(m.VBM05, 0) AS yjye, a.VBL14, j.ABJ02, a.BCE01, a.BCE03,
       a.VBL18, a.VAA01, a.VBL12, a.VBL05, a.VBL01A, a.VAK01, a.VAA07,
       (SELECT COUNT(*) FROM FAC1 c WHERE c.FAC04 = a.VBL01 AND c.FAC03 = 0) AS VBL17, 0 AS PARTS,
       a.VBL15, a.FAF01,
       COALESCE((SELECT MIN(r.VBL01) FROM VBL1 r WHERE r.VBL01A = a.VBL01 AND r.VBL05 = 1), 0) AS RefundedBy
FROM VBL1 a
JOIN VAA1 p ON p.VAA01 = a.VAA01
JOIN VAE1 g ON g.VAE01 = a.VAA07
JOIN (SELECT VAE01 AS StayId, VAA04 AS VAE94 FROM VAE1) n ON n.StayId = a.VAA07
LEFT JOIN ABW1 s ON s.ABW01 = p.ABW01
LEFT JOIN BCK1 d ON d.BCK01 = a.BCK01
LEFT JOIN ABJ1 j ON j.ABJ01 = p.ABJ01
LEFT JOIN VBM1 m ON m.VAE01 = a.VAA07
WHERE 1 = 1
