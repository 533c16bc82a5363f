-- Doctors and nurses: employees of the clinical departments and wards.
SELECT e.BCE01, e.BCE02, e.BCE03, d.BCK03, e.ABBRP FROM BCE1 e JOIN BCK1 d ON d.BCK01 = e.BCK01
WHERE d.BCK04 IN (1, 2) AND e.Stopped = 0 ORDER BY e.BCE02
