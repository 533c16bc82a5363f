-- The consultant of the booking a stay was admitted from: of an inpatient stay (2) its consultant
-- (3).
SELECT e.BCE01, e.BCE03 FROM VAE1 v
JOIN SCF1 f ON f.SCF01 = v.SCF01
JOIN BCE1 e ON e.BCE01 = f.BCE01D
WHERE %d = 2 AND v.VAE01 = %d AND %d = 3
