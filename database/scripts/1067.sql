-- Another patient holding the inpatient number, by the quoted number and the patient.
SELECT VAA01, VAA05 FROM VAA1 WHERE VAA04 = %s AND VAA01 <> %d
