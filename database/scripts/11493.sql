-- The refund of a charge (its id) asked of the terminal or made there and not booked yet.
SELECT FAF01, FAF07 FROM FAF1 WHERE FAF03 = 2 AND FAF01A = %d AND FAF07 IN (0, 1) ORDER BY FAF01
