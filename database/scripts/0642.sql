-- The admission office's work list: one row per stay with its patient, its state as a text, its
-- account and its insurance registration. The caller appends " where ..." naming the columns of
-- the list (a.BCK01C, a.VAE44, a.VAE01, a.VAA01, VAE11, VAA04, BCE03E), so the stays are listed
-- through one derived table whose column names are unambiguous.
SELECT * FROM (
SELECT e.VAE01, e.VAA01, e.VAE01 AS VAA07, e.VAE04,
       CASE e.VAE04 WHEN 0 THEN '住院' WHEN 1 THEN '门诊留观' WHEN 2 THEN '住院留观' END AS VAE04Text,
       e.VAE44,
       CASE e.VAE44 WHEN 0 THEN '预约' WHEN 1 THEN '待入科' WHEN 2 THEN '在科' WHEN 3 THEN '转科'
                    WHEN 4 THEN '出院' WHEN 5 THEN '取消入院' WHEN 6 THEN '离院' END AS Status,
       p.VAA02, e.VAA04, e.BCQ04B, p.VAA05, NULL AS OVAA05, s.ABW02, e.VAE46, u.AAU02,
       COALESCE(e.BDP02, p.BDP02) AS BDP02, COALESCE(e.ABC02, p.ABC02) AS ABC02, p.ABJ01,
       COALESCE(m.VBM04, 0) AS VBM04, COALESCE(m.VBM05, 0) AS VBM05,
       COALESCE(m.VBM04, 0) - COALESCE(m.VBM05, 0) AS YjRemain,
       i.IAK05, i.IAR32, i.IAA01, i.IAR01, p.VAA53, e.BEP05, e.BEP06,
       e.VAE67, e.VCT99, p.VAA14, e.VCTA1, e.VAE86, e.VAE11, e.VAE88, e.BCK01A, e.BCK01C,
       d.BCK03, c.BCK03 AS InDept, g.BBY05, e.VAE19, e.VAE63, e.VAE64, e.VAE68, e.VAE71, e.ABO01,
       e.ABR01, e.ABK02, p.VAA12, e.VAE91, NULL AS UAA03, e.VAE89, e.VAE90, p.VAA20, p.ACC02, p.VAA25,
       p.ABQ02, p.VAA38, p.AAT02, p.ACM02, e.VAE62, p.VAA15, p.VAA16, q.BAQ03, e.BCE03E, p.VAA82,
       e.VAE92, e.VAE83, NULL AS VEB23, p.ABBRP, p.ABBRW, e.OverDue
FROM VAE1 e
JOIN VAA1 p ON p.VAA01 = e.VAA01
LEFT JOIN ABW1 s ON s.ABW01 = p.ABW01
LEFT JOIN AAU1 u ON u.AAU01 = e.AAU01
LEFT JOIN VBM1 m ON m.VAE01 = e.VAE01
LEFT JOIN IAR1 i ON i.IAR01 = (SELECT MAX(x.IAR01) FROM IAR1 x WHERE x.VAA07 = e.VAE01 AND x.ACF01 = 2)
LEFT JOIN BCK1 d ON d.BCK01 = e.BCK01B
LEFT JOIN BCK1 c ON c.BCK01 = COALESCE(e.BCK01D, e.BCK01B)
LEFT JOIN AAG1 g ON g.AAG01 = e.AAG01
LEFT JOIN BAQ1 q ON q.BAQ01 = p.BAQ01
) a
