-- The credit values a stay of a patient category starts with (the caller's quoted name).
SELECT BEP05, BEP06 FROM BDP1 WHERE BDP02 = %s
