-- The wards as a tree: every ward under the root "全部病区" (0), whose parent is -1.
SELECT 0 AS BCK01, -1 AS BCK01A, '全部病区' AS BCK03
UNION ALL
SELECT BCK01, 0, BCK03 FROM BCK1 WHERE BCK04 = 2 AND Stopped = 0
ORDER BY 1
