-- The account row of a patient's stay: who, where, and the deposit figures (total, fees not
-- settled, balance), and the patient's member account (VBU01, 0 when none) with its balance. The caller appends " and a.VAA01=.. and a.VAE01 =.. Order by ..".
SELECT a.VAA01, a.VAE01, p.VAA05, a.VAA04, p.VAA02, u.VBU14, COALESCE(u.VBU01, 0) AS VBU01, s.ABW02, p.VAA10,
       a.BCQ04B, COALESCE(a.ABC02, p.ABC02) AS ABC02, p.VAA33, w.BCK03,
       COALESCE(m.VBM04, 0) AS VBM04, COALESCE(m.VBM05, 0) AS VBM05,
       COALESCE(m.VBM04, 0) - COALESCE(m.VBM05, 0) AS yjye, p.VAA53, p.VAA54, p.VAA55,
       COALESCE(a.BDP02, p.BDP02) AS BDP02, NULL AS VBN07, NULL AS VBN08, NULL AS VBN09
FROM VAE1 a
JOIN VAA1 p ON p.VAA01 = a.VAA01
LEFT JOIN ABW1 s ON s.ABW01 = p.ABW01
LEFT JOIN BCK1 w ON w.BCK01 = a.BCK01A
LEFT JOIN VBM1 m ON m.VAE01 = a.VAE01
LEFT JOIN VBU1 u ON u.VAA01 = a.VAA01 AND u.VBU07 = 0
WHERE 1 = 1
