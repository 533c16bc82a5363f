-- Occupations for the picker: the picked AAT02 is stored
SELECT AAT01, AAT02, ABBRP, ISDEF FROM AAT1 ORDER BY AAT01
