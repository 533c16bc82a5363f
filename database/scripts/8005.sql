-- The chemotherapy of the front page of a stay, in their order.
SELECT LineID, VAA07, SEQNO, RAH03, RAH04, RAH05, BBY01, BBY04, RAH06, RAH07, RAH08, RAH09 FROM RAH1 WHERE VAA07 = %d ORDER BY SEQNO
