-- The guarantees of a patient's stay (patient, stay), the oldest first, with the stay's number.
SELECT g.VBN01, g.VAA01, g.VAA07, g.VBN04, g.VBN05, g.VBN06, g.VBN07, g.BCK02, g.BCK03, g.VBN10, g.VBN11, e.VAE19 FROM VBN1 g LEFT JOIN VAE1 e ON e.VAE01 = g.VAA07 WHERE g.VAA01 = %d AND g.VAA07 = %d ORDER BY g.VBN01
