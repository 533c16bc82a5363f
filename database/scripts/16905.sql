-- The patient of a health card number (the caller's quoted text); records merged away are not
-- offered.
SELECT VAA01 FROM VAA1 WHERE VAA82 = %s AND COALESCE(VAA61, 0) <> 2 ORDER BY VAA01 DESC
