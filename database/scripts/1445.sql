-- The cards issued, with their patient: the caller appends the page's condition, order and size
-- (" and (a.VBR05 < .. or ..) ORDER BY a.VBR05 DESC, a.VBR01 DESC LIMIT .."). CardStatus is the
-- way the card was issued, or what became of it.
SELECT a.VBR01, a.VAI04, a.VBR05, a.VAA65,
       CASE WHEN a.VBR07 = 1 THEN '退卡' WHEN a.VBR07 = 2 THEN '停用'
            WHEN a.VBR06 = 2 THEN '补卡' WHEN a.VBR06 = 3 THEN '换卡' ELSE '发卡' END AS CardStatus,
       p.VAA05, s.ABW02, p.VAA12, a.VAJ36, a.BCE03 AS BCE03D, a.VAA01
FROM VBR1 a
JOIN VAA1 p ON p.VAA01 = a.VAA01
LEFT JOIN ABW1 s ON s.ABW01 = p.ABW01
WHERE 1 = 1
