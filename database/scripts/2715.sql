-- The diseases of an insurance institution, for the insured admission's disease.
SELECT IAD03, IAD04, ABBRP FROM IAD1 WHERE IAA01 = %d ORDER BY IAD03
