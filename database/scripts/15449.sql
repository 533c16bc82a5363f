-- Patients registered with an insurance institution, for the look-up by insurance number: the
-- picker narrows by the number the card gave.
SELECT DISTINCT a.VAA01, a.VAA05, r.IAK05, a.VAA15, a.VAA04, a.VAA03
FROM IAR1 r JOIN VAA1 a ON a.VAA01 = r.VAA01
WHERE r.IAA01 = %d AND COALESCE(a.VAA61, 0) <> 2
ORDER BY a.VAA01 DESC
