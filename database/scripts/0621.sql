-- Nursing levels: the level's id as the fee item it is charged by, and its name.
SELECT AAG01 AS BBY01, BBY05, ABBRP FROM AAG1 ORDER BY AAG01
