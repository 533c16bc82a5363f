-- The visit record of admission registration, by visit (-1: no row, the record's columns only):
-- the visit, the patient's fields it shows (some under the visit's codes), the names of its
-- codes and the insurance registration.
SELECT e.VAE01, e.VAA01, a.VAA04, a.VAA05, a.ABBRP, a.ABBRW, a.VAA15, a.VAA14, a.VAA16, a.ABW01,
       e.VAE46, e.AAU01, a.VAA10, a.VAA12, a.ABL01, l.ABL02, a.ACK01, k.ACK02, a.ACC02,
       a.VAA38 AS AAY02, a.ABQ02, a.ACM02, a.AAT02, e.BDP02, e.ABC02, e.VAE42, a.ABJ01, e.UAA01,
       NULL AS UAA03, e.VAE91, e.VAE89, e.VAE90, a.VAA82, e.VAE92, NULL AS VBM11,
       e.VAE60, e.VAE61, e.VCT41, e.VCT42, e.VAE62, e.VCT37, e.VCT38, e.VCT39, e.VAE58, e.VAE57,
       e.VAE59, e.VCT32, e.VCT33, e.VCT34, a.VAA20, e.VCT35, e.VCT36, a.VAA25, e.VAE63, e.VAE65,
       e.VAE64, a.BAQ01, a.BAQ02, a.VAA47 AS BAQ03, e.VAE56, a.VAA50, e.VAE55, a.VAA51, a.VAA52,
       e.VAE68, e.VAE71, e.VAE70, e.AAZ02, e.VAE72, e.VAE67, e.VCT99, e.VCTA1, e.VAE86,
       e.BCK01B, d.BCK03 AS InDept, e.BCK01A, w.BCK03 AS InWard, c.BCK03 AS BCK03C, e.VAE19,
       e.BCQ04B, e.AAG01, g.BBY05, e.BCE02A, e.BCE03A, e.BCE03B, e.BCE02C, e.BCE03C, e.VAM31,
       e.VAM27, e.BAK01A, e.BAK05A, e.BAK01B, e.BAK05B, e.BAK01C, e.BAK05C, e.ABR01, e.ABZ02,
       e.ABO01, e.ABK02, e.BDX02, e.VAE11, e.VAE88, e.VAE83, e.VEZ23, e.VAE04, e.VAE08, e.VAE44,
       e.VAE82, e.BCE03E, e.SCA01, e.SCF01, NULL AS BCE01D, NULL AS BCE03D, NULL AS BEP05,
       NULL AS BEP06, NULL AS VAB03, NULL AS VAB04, NULL AS VAB05, e.IAR01, e.VBO01, e.VAC01,
       a.VAA02, a.VAA02 AS VCB04, NULL AS VBU14, r.IAA01, r.IAB02, NULL AS IAI03, r.IAK05,
       r.IAK04, r.IAR43, r.IAR45, r.IAR25, NULL AS IAR15, r.IAD04, r.IAD03, r.IAR33, r.IAR35,
       r.IAR47, r.IAR48, r.IAK22, r.IAR26, r.IAC03, r.IAC02, r.IAR27, r.IAR31, r.IAR28, r.IAR30,
       NULL AS CManage, NULL AS CManageId, NULL AS QueryPeople, NULL AS QueryPeopleId, NULL AS search,
       e.ATTRS, a.ATTRS AS ATTRS_Patient
FROM VAE1 e
JOIN VAA1 a ON a.VAA01 = e.VAA01
LEFT JOIN BCK1 d ON d.BCK01 = e.BCK01B
LEFT JOIN BCK1 w ON w.BCK01 = e.BCK01A
LEFT JOIN BCK1 c ON c.BCK01 = e.BCK01C
LEFT JOIN AAG1 g ON g.AAG01 = e.AAG01
LEFT JOIN ABL1 l ON l.ABL01 = a.ABL01
LEFT JOIN ACK1 k ON k.ACK01 = a.ACK01
LEFT JOIN IAR1 r ON r.IAR01 = e.IAR01
WHERE e.VAE01 = %d
