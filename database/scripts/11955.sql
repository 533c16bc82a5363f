-- The merges into the patient, the newest first: who merged which patient when, how many of
-- his records moved, and whether it was undone.
SELECT g.MergeID AS "合并号", g.MergedAt AS "合并时间", g.UserName AS "合并人", g.Workstation AS "工作站",
       m.FromVAA01 AS "被合并病人ID", p.VAA05 AS "被合并病人姓名",
       (SELECT COUNT(*) FROM VAA1_MergeMove c WHERE c.MergeID = g.MergeID AND c.FromVAA01 = m.FromVAA01
          AND c.TableName <> 'VAA1') AS "转移记录数",
       g.UndoneAt AS "撤销时间", g.UndoneBy AS "撤销人"
FROM VAA1_Merge g
JOIN VAA1_MergeMove m ON m.MergeID = g.MergeID AND m.TableName = 'VAA1'
LEFT JOIN VAA1 p ON p.VAA01 = m.FromVAA01
WHERE g.VAA01 = %d
ORDER BY g.MergeID DESC, m.FromVAA01
