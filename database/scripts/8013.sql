-- The highest basis of a tumour's diagnosis.
SELECT BGP01, BGP02, ABBRP, ISDEF FROM BGP1 ORDER BY BGP01
