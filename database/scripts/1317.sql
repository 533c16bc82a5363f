-- The patient card: the patient (with the names of his codes) in one of his stays (the stay
-- number, first argument; the patient, second). Without that stay the stay's columns are empty.
SELECT a.*, s.ABW02, l.ABL02, k.ACK02, y.AAY02, j.ABJ02,
       w.BCK03 AS InWard, d.BCK03 AS InDept, v.BCK01D, v.VAE19, v.BCQ04B, g.BBY05, v.BCE03A, v.BCE03B,
       v.BCE03C, v.BAK05A, v.BAK05B, v.BAK05C, r.ABR02, v.VAE08, v.ABZ02, o.ABO02, v.ABK02, v.VAE11,
       v.VAE83, v.VAE01
FROM VAA1 a
LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01
LEFT JOIN ABL1 l ON l.ABL01 = a.ABL01
LEFT JOIN ACK1 k ON k.ACK01 = a.ACK01
LEFT JOIN AAY1 y ON y.AAY02 = a.VAA38
LEFT JOIN ABJ1 j ON j.ABJ01 = a.ABJ01
LEFT JOIN VAE1 v ON v.VAA01 = a.VAA01 AND v.VAE19 = %d
LEFT JOIN BCK1 w ON w.BCK01 = COALESCE(v.BCK01C, v.BCK01A)
LEFT JOIN BCK1 d ON d.BCK01 = COALESCE(v.BCK01D, v.BCK01B)
LEFT JOIN AAG1 g ON g.AAG01 = v.AAG01
LEFT JOIN ABR1 r ON r.ABR01 = v.ABR01
LEFT JOIN ABO1 o ON o.ABO01 = v.ABO01
WHERE a.VAA01 = %d
