-- Clinical departments for the admission department picker.
SELECT BCK01, BCK02, BCK03, ABBRP FROM BCK1 WHERE BCK04 = 1 AND Stopped = 0 ORDER BY BCK02
