-- The patient's condition at discharge.
SELECT ABX01, ABX02, ABBRP, ISDEF FROM ABX1 ORDER BY ABX01
