-- Patients in hospital (registered, not booked), for the deposit desk's patient picker; the
-- caller's filter (" and a.BCK01C=<ward>" or nothing) follows.
SELECT a.VAA01, a.VAE01, p.VAA05, a.VAA04, p.ABBRP, w.BCK03 AS InWard, a.BCQ04B, a.VAE11
FROM VAE1 a
JOIN VAA1 p ON p.VAA01 = a.VAA01
LEFT JOIN BCK1 w ON w.BCK01 = a.BCK01A
WHERE a.VAE44 >= 1 %s
ORDER BY a.VAE11 DESC
