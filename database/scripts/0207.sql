-- Regions at province level for the region picker.
SELECT ABU01, ABU02, ABU09, ABBRP FROM ABU1 WHERE ABU04 = 1 ORDER BY ABU01
