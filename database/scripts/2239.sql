-- The inpatient registration handed to the insurance centre, by visit (databases before 2.19.6).
SELECT e.VAE01, e.VAA01, a.VAA04, a.VAA05, COALESCE(e.BDP02, a.BDP02) AS BDP02, a.ABW01, a.VAA10, a.VAA12,
       e.AAU01, a.VAA15, NULL AS VAE02, e.VAE11, e.ABO01, e.BAK05C AS VAE15, e.BCK01A AS WardID,
       w.BCK02 AS WardCode, w.BCK03 AS WardName, e.BCK01B AS InpDeptID, d.BCK02 AS InDeptCode,
       d.BCK03 AS InDeptName, e.BCQ04B AS BedNo, e.VAE26, NULL AS VAE27, e.BCE03A AS OutDoctor,
       e.BCE02C AS InDoctorCode, e.BCE03C AS InDoctor, e.VAE83, e.VAE44, e.VAE58, e.VAE62, e.VAE63,
       e.VAE64, e.VAE68, e.VAE71, e.VAE72, e.VAE19, e.ABR01, a.ACK01
FROM VAE1 e
JOIN VAA1 a ON a.VAA01 = e.VAA01
LEFT JOIN BCK1 w ON w.BCK01 = e.BCK01A
LEFT JOIN BCK1 d ON d.BCK01 = e.BCK01B
WHERE e.VAE01 = %d
