-- The patient's stays (VAE19 for the card's stay list), each with the patient it was merged from
-- and when, when a merge brought it.
SELECT v.VAE19, v.VAE01, v.VAA04 AS "住院号", v.VAE11 AS "入院时间", v.VAE26 AS "出院时间",
       m.FromVAA01 AS "原病人ID", p.VAA05 AS "原病人姓名", g.MergedAt AS "合并时间", g.UserName AS "合并人"
FROM VAE1 v
LEFT JOIN VAA1_MergeMove m ON m.TableName = 'VAE1' AND m.RowKey = v.VAE01
  AND m.MergeID = (SELECT MAX(x.MergeID) FROM VAA1_MergeMove x JOIN VAA1_Merge y ON y.MergeID = x.MergeID
                   WHERE x.TableName = 'VAE1' AND x.RowKey = v.VAE01 AND y.UndoneAt IS NULL)
LEFT JOIN VAA1_Merge g ON g.MergeID = m.MergeID
LEFT JOIN VAA1 p ON p.VAA01 = m.FromVAA01
WHERE v.VAA01 = %d
ORDER BY v.VAE19, v.VAE01
