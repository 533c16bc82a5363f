-- The transfer records of the front page of a stay, in their order.
SELECT LineID, VAA07, SEQNO, RAA06, BCK01, BCK03A, BCK01A, BCK03B FROM RAA1 WHERE VAA07 = %d ORDER BY SEQNO
