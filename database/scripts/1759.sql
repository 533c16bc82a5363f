-- Another patient holding the member card number, by patient and the quoted card number.
SELECT VAA01, VAA05 FROM VAA1 WHERE VAA01 <> %d AND VAA02 = %s
