-- How patients came to know the hospital, for the picker: the picked BDX02 is stored
SELECT BDX01, BDX02, ABBRP, ISDEF FROM BDX1 ORDER BY BDX01
