-- Allergens (drugs and other substances) whose input codes or name start with the quoted pattern
-- of the caller.
SELECT BBX01, BBX05, ABBRP FROM BBX1
WHERE Kind = 'G' AND Stopped = 0
  AND (ABBRP LIKE UPPER(%0:s) OR ABBRW LIKE UPPER(%0:s) OR BBX05 LIKE %0:s OR BBX02 LIKE UPPER(%0:s))
ORDER BY BBX05, BBX01
