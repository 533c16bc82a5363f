-- The card of one patient (his id): the card he holds, else his latest. The password is never read
-- back: only its hash is kept, and it stays in the database.
SELECT a.VBR01, a.VAI04, p.VAA05, s.ABW02, a.VAJ36, a.VAA65, a.VAK01, a.BCE03 AS BCE03D, a.VBR05,
       a.VBR06, a.VBR07
FROM VBR1 a
JOIN VAA1 p ON p.VAA01 = a.VAA01
LEFT JOIN ABW1 s ON s.ABW01 = p.ABW01
WHERE a.VAA01 = %d
ORDER BY CASE WHEN a.VBR07 = 0 THEN 0 ELSE 1 END, a.VBR01 DESC
LIMIT 1
