-- The branch institutions of an insurance institution.
SELECT IAB02, IAB03 FROM IAB1 WHERE IAA01 = %d ORDER BY IAB02
