-- Terminal payments of a cashier (id) that are not booked: charged but the deposit never saved
-- (FAF07 1), or asked of the terminal without its answer arriving (FAF07 0). Oldest first.
SELECT f.FAF01, f.FAF02, f.FAF07, f.VAA01, f.VAA07, p.VAA05, e.VAA04, f.BBP02, f.FAF05, f.FAF06,
       f.FAF08, f.FAF10, f.BCE03
FROM FAF1 f
JOIN VAA1 p ON p.VAA01 = f.VAA01
JOIN VAE1 e ON e.VAE01 = f.VAA07
WHERE f.FAF03 = 1 AND f.FAF07 IN (0, 1) AND f.BCE01 = %d
ORDER BY f.FAF10, f.FAF01
