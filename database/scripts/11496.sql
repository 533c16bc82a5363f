-- The network payments of a stay (its id) not booked, whoever asked them: sent without an answer,
-- paid and not booked, or answered without a matching confirmation. Oldest first.
SELECT FHP01, FHP02, AAO01, BBP02, FHP05, FHP06, FHP07, FHP08, FHP09, BCE03, FHP10
FROM FHP1
WHERE FHP03 = 1 AND FHP07 IN (0, 1, 5) AND VAA07 = %d
ORDER BY FHP01
