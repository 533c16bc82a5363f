-- The further diagnoses of a stay of one medicine (0 western, 1 traditional), from the given kind
-- on (3: other diagnoses, infections, complications, external causes); arguments: kind, medicine,
-- stay.
SELECT LineID, VAA07, SEQNO, VAF01, ACF01, VAO10, VAO11, VAO07, BAK01A, BAK05, BAK02, ABX01, VAO19, VAO18 FROM VAO1 WHERE VAO11 >= %d AND VAO10 = %d AND VAA07 = %d ORDER BY SEQNO
