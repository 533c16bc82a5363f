-- Another stay not yet discharged of the insured person of that name and insurance number (the
-- caller's quoted texts), other than the stay being registered.
SELECT v.VAA04 FROM IAR1 r
JOIN VAE1 v ON v.VAE01 = r.VAA07
JOIN VAA1 a ON a.VAA01 = v.VAA01
WHERE a.VAA05 = %s AND r.IAK05 = %s AND v.VAE01 <> %d AND r.ACF01 = 2 AND r.IAR32 <> 4
  AND v.VAE26 IS NULL AND v.VAE44 <> 5
