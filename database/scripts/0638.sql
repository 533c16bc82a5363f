-- Western diagnoses for the diagnosis of an infant, whose code, input codes or name start with
-- the quoted pattern of the caller.
SELECT BAK01, BAK05, BAK02, ABBRP FROM BAK1
WHERE Kind = 'D' AND Stopped = 0
  AND (BAK02 LIKE UPPER(%0:s) OR ABBRP LIKE UPPER(%0:s) OR ABBRW LIKE UPPER(%0:s) OR BAK05 LIKE %0:s)
ORDER BY BAK02, BAK01
