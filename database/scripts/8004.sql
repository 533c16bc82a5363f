-- The radiotherapy of the front page of a stay, in their order.
SELECT LineID, VAA07, SEQNO, RAF03, BGL01, RAF05, RAF06, RAF07, RAF08, RAF09, RAF10 FROM RAF1 WHERE VAA07 = %d ORDER BY SEQNO
