-- The costs by fee category of the front page of a stay, in their order.
SELECT LineID, VAA07, SEQNO, ABA01, ABA02, RAI04 FROM RAI1 WHERE VAA07 = %d ORDER BY SEQNO
