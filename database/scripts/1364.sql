-- The department transfers of the front page of a stay, in their order.
SELECT LineID, VAA07, SEQNO, BCK01, BCK03, VBP06 FROM VBP1 WHERE VAA07 = %d ORDER BY SEQNO
