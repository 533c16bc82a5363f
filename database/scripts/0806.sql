-- Incision grades of an operation.
SELECT AAB01, AAB02, ABBRP, ISDEF FROM AAB1 ORDER BY AAB01
