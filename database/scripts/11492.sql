-- The cashiers' day-end summary between two times (quoted): per cashier and payment method the
-- collections, the refunds and their count.
SELECT a.BCE01, a.BCE03, a.VBL14,
       SUM(CASE WHEN a.VBL05 = 0 THEN a.VBL13 ELSE 0 END) AS SkJe,
       SUM(CASE WHEN a.VBL05 = 1 THEN a.VBL13 ELSE 0 END) AS TkJe,
       SUM(a.VBL13) AS JeHj,
       SUM(CASE WHEN a.VBL05 = 0 THEN 1 ELSE 0 END) AS Collections,
       SUM(CASE WHEN a.VBL05 = 1 THEN 1 ELSE 0 END) AS Refunds
FROM VBL1 a
WHERE a.VBL18 BETWEEN %s AND %s
GROUP BY a.BCE01, a.BCE03, a.VBL14
ORDER BY a.BCE03, a.VBL14
