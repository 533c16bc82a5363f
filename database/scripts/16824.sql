-- A patient's stays, newest first, for the registration's "入院次数" button: the stay's number,
-- its admission and discharge, ward and department, state.
SELECT v.VAE01, v.VAE19, v.VAE11, v.VAE26, w.BCK03 AS InWard, d.BCK03 AS InDept,
       CASE v.VAE44 WHEN 0 THEN '预订' WHEN 1 THEN '登记' WHEN 5 THEN '取消' ELSE '在院' END AS VAE44
FROM VAE1 v
LEFT JOIN BCK1 w ON w.BCK01 = v.BCK01A
LEFT JOIN BCK1 d ON d.BCK01 = v.BCK01B
WHERE v.VAA01 = %d
ORDER BY v.VAE01 DESC
