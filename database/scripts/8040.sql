-- The regions one level under the region of the given name (the caller's quoted name): level 1
-- the cities of a province, 2 the districts of a city.
SELECT c.ABU01, c.ABU02, c.ABU09, c.ABBRP
FROM ABU1 c
JOIN ABU1 p ON p.ABU01 = c.ABU03
WHERE p.ABU02 = %s AND c.ABU04 = %d + 1
ORDER BY c.ABU01
