-- A booking's customer as a person, for a patient the hospital does not know yet.
SELECT c.VAA01, c.SCA06, c.ABW01, c.SCA11, c.SCA12, c.SCA22, c.AAT02, c.ACC02, c.ABQ02, c.SCA25, c.SCA26, c.SCA17
FROM SCF1 f JOIN SCA1 c ON c.SCA01 = f.SCA01 WHERE f.SCF01 = %d
