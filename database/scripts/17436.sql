-- What else an admission certificate says, under the registration's own column names: the purpose
-- of the stay and the outpatient visit's remark.
SELECT c.ABK02, v.VAC46 AS VAE83
FROM VAC1_Certificate c
JOIN VAC1 v ON v.VAC01 = c.VAC01
WHERE c.VAC01 = %d
