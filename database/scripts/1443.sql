-- Patients to issue a visit card to: those in use, with their current card number.
SELECT a.VAA01, a.VAA03, a.VAA05, s.ABW02, a.VAA12, a.VAA65
FROM VAA1 a
LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01
WHERE a.VAA61 = 0
ORDER BY a.VAA01 DESC
