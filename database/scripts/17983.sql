-- The groups of a record's own fields (the caller's table code, "VAA1" or "VAE1"), in the order
-- of their first field.
SELECT GroupName
FROM BPO1
WHERE TableCode = '%s'
GROUP BY GroupName
ORDER BY MIN(FieldOrder), GroupName
