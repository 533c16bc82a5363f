-- Patients for the registration's search row, found by pinyin code, inpatient or outpatient
-- number or name; each with his stay not yet discharged, when he has one, and its state ("预订" a
-- booking the registration takes over). Records merged away are not offered.
SELECT a.VAA01, a.VAA05, a.ABBRP, a.VAA04, a.VAA03, s.ABW02, a.VAA10, a.VAA15, v.VAE01,
       CASE WHEN v.VAE01 IS NULL THEN NULL WHEN v.VAE44 = 0 THEN '预订' ELSE '已登记' END AS VAE44
FROM VAA1 a
LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01
LEFT JOIN VAE1 v ON v.VAE01 = (SELECT MAX(x.VAE01) FROM VAE1 x
                               WHERE x.VAA01 = a.VAA01 AND x.VAE26 IS NULL AND x.VAE44 <> 5)
WHERE COALESCE(a.VAA61, 0) <> 2
ORDER BY a.VAA01 DESC
