-- Terminal transactions of a cashier (id) that are not booked, oldest first: charges taken whose
-- deposit was never saved (FAF03 1, FAF07 1), refunds given back whose refund was never saved
-- (FAF03 2, FAF07 1), and either asked of the terminal without its answer arriving (FAF07 0).
-- A refund names the charge it gives back (FAF01A) and that charge's deposit (Deposit, 0 when the
-- charge was never booked).
SELECT f.FAF01, f.FAF02, f.FAF03, f.FAF01A, f.FAF07, f.VAA01, f.VAA07, p.VAA05, e.VAA04, f.BBP02,
       f.FAF05, f.FAF06, f.FAF08, f.FAF10, f.BCE03, COALESCE(c.VBL01, 0) AS Deposit,
       CASE WHEN f.FAF03 = 2 THEN '退款' ELSE '扣款' END AS KindName
FROM FAF1 f
JOIN VAA1 p ON p.VAA01 = f.VAA01
JOIN VAE1 e ON e.VAE01 = f.VAA07
LEFT JOIN FAF1 c ON c.FAF01 = f.FAF01A AND f.FAF03 = 2
WHERE f.FAF07 IN (0, 1) AND f.BCE01 = %d
ORDER BY f.FAF10, f.FAF01
