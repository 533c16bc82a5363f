-- The tumour card of the front page of a stay, in their order.
SELECT LineID, VAA07, SEQNO, RAG02, RAG03, RAG04, RAG05, RAG06, RAG07, RAG08, RAG09 FROM RAG1 WHERE VAA07 = %d ORDER BY SEQNO
