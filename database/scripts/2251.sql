-- The insurance institutions, in the order the hospital gives them (the first with ROWNR above 0
-- is the default).
SELECT IAA01, IAA03, ROWNR FROM IAA1 ORDER BY ROWNR, IAA01
