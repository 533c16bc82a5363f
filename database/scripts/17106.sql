-- Beds for the bed picker of the registration: the beds of the ward (its id) open to the
-- department (its id), each with the patient who lies in it now.
SELECT b.BCQ04, b.BCQ01,
       (SELECT MIN(p.VAA05) FROM VAE1 e JOIN VAA1 p ON p.VAA01 = e.VAA01
         WHERE e.BCK01C = b.BCK01 AND e.BCQ04B = b.BCQ04 AND e.VAE44 BETWEEN 1 AND 6 AND e.VAE44 <> 5) AS VAA05
FROM BCQ1 b
WHERE b.BCK01 = %d AND (b.BCK01B IS NULL OR b.BCK01B = %d) AND b.Stopped = 0
ORDER BY b.BCQ04
