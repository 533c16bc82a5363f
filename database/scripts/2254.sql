-- The medical categories of an insurance institution, of one kind (2: inpatient).
SELECT IAI03, IAI04 FROM IAI1 WHERE IAA01 = %d AND IAI02 = %d ORDER BY IAI03
