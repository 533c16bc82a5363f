-- The maternity card of the front page of a stay, in their order.
SELECT LineID, VAA07, SEQNO, RAC01, RAC02, RAC03, RAC04, RAC05, RAC06, RAC07, RAC08, RAC09, RAC10, RAC11 FROM RAC1 WHERE VAA07 = %d ORDER BY SEQNO
