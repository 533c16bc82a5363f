-- The infant diagnoses of the front page of a stay, in their order.
SELECT LineID, VAA07, SEQNO, ROWNR, BAK01, BAK05, RAE05 FROM RAE1 WHERE VAA07 = %d ORDER BY SEQNO
