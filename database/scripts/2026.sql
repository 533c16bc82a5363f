-- Wards for the admission ward picker, for the department chosen (its id; every ward takes the
-- patients of every department here).
SELECT BCK01, BCK02, BCK03, ABBRP FROM BCK1 WHERE BCK04 = 2 AND Stopped = 0 AND %d > 0 ORDER BY BCK02
