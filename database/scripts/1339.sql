-- Blood types: code, name, default row
SELECT ABL01, ABL02, ABBRP, ISDEF FROM ABL1 ORDER BY ABL01
