-- The fee class of a patient category (the caller's quoted name).
SELECT ABC02 FROM BDP1 WHERE BDP02 = %s
