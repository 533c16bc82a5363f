-- The member card spends of a stay (its id) not booked, whoever began them: charged whose deposit
-- was never saved, or asked of the card service without its answer arriving.
SELECT VBT01, VBT07, VBT05, BCE03, VBT10
FROM VBT1 WHERE VAA07 = %d AND VBT07 IN (0, 1)
ORDER BY VBT01
