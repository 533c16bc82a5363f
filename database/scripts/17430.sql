-- The waiting list searched by the patient's pinyin or wubi code, outpatient number or name (the
-- quoted text, its start).
SELECT p.VAA05, p.VAA10, d.BCK03, p.VAA12, p.VAA01, c.VAC01 AS VAA07
FROM VAC1_Certificate c
JOIN VAC1 v ON v.VAC01 = c.VAC01
JOIN VAA1 p ON p.VAA01 = v.VAA01
LEFT JOIN BCK1 d ON d.BCK01 = c.BCK01
WHERE c.VAE01 IS NULL AND p.VAA61 <> 2
  AND (p.ABBRP LIKE %s || '%%' OR p.ABBRW LIKE %s || '%%' OR p.VAA03 LIKE %s || '%%' OR p.VAA05 LIKE %s || '%%')
ORDER BY c.IssuedAt DESC
LIMIT 500
