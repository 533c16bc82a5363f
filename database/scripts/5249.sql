-- The admissions customers booked and not yet taken, by booking number, with the consultant.
SELECT f.SCF04, c.SCA06, f.SCF05, e.BCE03 AS BCE03D, f.SCF01, f.SCA01, f.BCE01D
FROM SCF1 f
JOIN SCA1 c ON c.SCA01 = f.SCA01
LEFT JOIN BCE1 e ON e.BCE01 = f.BCE01D
WHERE f.SCF06 = 0
ORDER BY f.SCF01 DESC
