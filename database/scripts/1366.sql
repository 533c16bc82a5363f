-- The drug allergies of the front page of a stay, in their order.
SELECT LineID, VAA07, SEQNO, VAN09, BBX01, BBX05 FROM VAN1 WHERE VAA07 = %d ORDER BY SEQNO
