-- The insurance registration of a stay as the centre knows it (one given up for self-pay is none).
SELECT IAR32, IAR25, IAA01, IAK05 FROM IAR1
WHERE IAR01 = (SELECT MAX(IAR01) FROM IAR1 WHERE VAA07 = %d AND ACF01 = 2 AND IAR32 <> 4)
