-- Nursing levels whose name or pinyin code starts as typed (the caller's quoted pattern: the typed
-- text and a percent sign): the level's id as the fee item it is charged by, and its name.
SELECT AAG01 AS BBY01, BBY05, ABBRP FROM AAG1
WHERE BBY05 LIKE %0:s OR UPPER(ABBRP) LIKE UPPER(%0:s)
ORDER BY AAG01
