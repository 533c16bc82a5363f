-- The stay in hospital of the patient a member card names (his id): the latest first.
SELECT a.VAA01, a.VAE01, p.VAA05
FROM VAE1 a
JOIN VAA1 p ON p.VAA01 = a.VAA01
WHERE a.VAE44 >= 1 AND a.VAE44 NOT IN (5) AND a.VAA01 = %d
ORDER BY a.VAE11 DESC
