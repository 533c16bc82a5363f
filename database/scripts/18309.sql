-- One patient as the batch admission lists him (-1 gives the list's shape without a row): the
-- person, the input codes of his name and the insurance number of his latest insurance
-- registration.
SELECT a.VAA01, a.VAA04, a.VAA05, a.ABW01, a.VAA12, a.VAA10, a.AAU01, a.VAA15, a.ABQ02, a.VAA28,
       a.ABBRP, a.ABBRW,
       (SELECT r.IAK05 FROM IAR1 r
        WHERE r.IAR01 = (SELECT MAX(i.IAR01) FROM IAR1 i WHERE i.VAA01 = a.VAA01 AND i.IAK05 IS NOT NULL))
           AS IAK05
FROM VAA1 a
WHERE a.VAA01 = %d
