-- Addresses for the address picker: cities and districts down to the given level (2 cities,
-- 3 districts too), each with its province, its city (Area), its district (City), the full
-- address text and the postcode.
SELECT a.ABU01, a.ABU02,
       COALESCE(p2.ABU02, p1.ABU02) AS province,
       CASE WHEN a.ABU04 = 3 THEN p1.ABU02 ELSE a.ABU02 END AS Area,
       CASE WHEN a.ABU04 = 3 THEN a.ABU02 ELSE '' END AS City,
       a.ABU09, a.ABU12, a.ABBRP
FROM ABU1 a
LEFT JOIN ABU1 p1 ON p1.ABU01 = a.ABU03
LEFT JOIN ABU1 p2 ON p2.ABU01 = p1.ABU03
WHERE a.ABU04 >= 2 AND a.ABU04 <= %d
ORDER BY a.ABU01
