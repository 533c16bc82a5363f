-- One patient for the patient editor and for registration, by patient and institution. The
-- member card's number is the patient's own (VAA02), the marital status comes with its name (ACK02); VAA07 is his latest outpatient visit whose
-- admission certificate no stay has used yet; VBM04 is the amount prepaid on his member card and
-- VBU14 his member account's balance. The insurance and prepayment columns belong to
-- records that are kept elsewhere and come back empty, so that the row always has them. ATTRS holds
-- the values of the hospital's own patient fields.
SELECT a.VAA01, a.VAA02, a.VAA03, a.VAA04, a.VAA05, a.VAA10, a.AAU01, a.VAA12, a.VAA14, a.VAA15,
       a.VAA16, a.ABW01, a.ABL01, a.ACK01, a.ACC02, a.VAA38, a.ABQ02, a.ACM02, a.AAT02, a.BDP02,
       a.ABC02, a.ABJ01, a.VAA20, a.VAA33, a.VAA34, a.VAA36, a.VAA35, a.VAA28, a.VAA30, a.VAA25,
       a.VAA29, a.VAA31, a.VAA32, a.VAA47, a.BAQ01, a.BAQ02, a.VAA48, a.VAA49, a.VAA50, a.VAA51,
       a.VAA52, a.VAA40, a.VAA41, a.VAA42, a.VAA43, a.VAA44, a.VAA53, a.VAA54, a.VAA55, a.BDX02,
       a.VAA64, a.VAA66, a.VAA75, a.VAA82, a.ABBRP, a.ABBRW, k.ACK02,
       NULL AS IAK05, NULL AS IAA05, (SELECT c.VBM04 FROM VCB1 c WHERE c.VCB04 = a.VAA02) AS VBM04, NULL AS VBL03, NULL AS VBL14, NULL AS VBL13,
       NULL AS BAQ03B, NULL AS BBO02, NULL AS VBL11,
       (SELECT MAX(v.VAC01) FROM VAC1 v JOIN VAC1_Certificate c ON c.VAC01 = v.VAC01
        WHERE v.VAA01 = a.VAA01 AND c.VAE01 IS NULL) AS VAA07, a.VAA02 AS VCB04,
       (SELECT u.VBU14 FROM VBU1 u WHERE u.VAA01 = a.VAA01) AS VBU14,
       a.ATTRS
FROM VAA1 a
LEFT JOIN ACK1 k ON k.ACK01 = a.ACK01
WHERE a.VAA01 = %d AND %d IS NOT NULL
