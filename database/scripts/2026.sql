-- Wards for the admission ward picker.
SELECT BCK01, BCK02, BCK03, ABBRP FROM BCK1 WHERE BCK04 = 2 AND Stopped = 0 ORDER BY BCK02
