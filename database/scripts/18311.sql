-- The patient registered with that insurance number (the caller's quoted text), the latest
-- registration first; a patient merged into another is none.
SELECT a.VAA01 FROM IAR1 r JOIN VAA1 a ON a.VAA01 = r.VAA01
WHERE r.IAK05 = %s AND COALESCE(a.VAA61, 0) <> 2
ORDER BY r.IAR01 DESC
