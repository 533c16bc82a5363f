-- Operations (ICD-9-CM-3) whose code, input codes or name start with the quoted pattern of the caller.
SELECT BAK02, BAK05, ABBRP, BAK01 FROM BAK1
WHERE Kind = 'O' AND Stopped = 0
  AND (BAK02 LIKE UPPER(%0:s) OR ABBRP LIKE UPPER(%0:s) OR ABBRW LIKE UPPER(%0:s) OR BAK05 LIKE %0:s)
ORDER BY BAK02
