-- The patient of a booking's customer (none when the customer is not a patient yet).
SELECT COALESCE(c.VAA01, 0) AS VAA01 FROM SCF1 f JOIN SCA1 c ON c.SCA01 = f.SCA01 WHERE f.SCF01 = %d
