-- The terminal charges of a stay (its id) not booked, whoever took them: charged whose deposit was
-- never saved, or asked of the terminal without its answer arriving. Oldest first.
SELECT f.FAF01, f.FAF07, f.FAF05, f.FAF06, f.BCE03, f.FAF10
FROM FAF1 f
WHERE f.FAF03 = 1 AND f.FAF07 IN (0, 1) AND f.VAA07 = %d
ORDER BY f.FAF10, f.FAF01
