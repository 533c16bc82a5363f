-- How the receipts of a bill (its number, quoted) were used: printed, voided, reprinted.
SELECT c.FAC02 AS FAB03,
       CASE WHEN c.FAC03 = 1 THEN '作废' WHEN c.FAC08 > 0 THEN '重打' ELSE '打印' END AS FAB04,
       COALESCE(c.FAC09, c.FAC07) AS FAB08, COALESCE(c.FAC10, c.BCE03) AS BCE03
FROM FAC1 c
WHERE c.VAI04 = %s
ORDER BY c.FAC07
