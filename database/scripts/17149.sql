-- Patients that may be the one being registered, by the duplicate-search filter the package
-- builds from the record (codes of its own fields, values quoted): "VAA05='..' and VAA15='..'".
SELECT VAA01, VAA04, VAA05, ABW01, VAA12, VAA15, VAA35, VAA33 FROM VAA1 WHERE %s ORDER BY VAA01
