-- The own fields of one group of a record (the caller's table code and group name), in their
-- order; the definition's id and order last, for the administrator's list.
SELECT FieldShow, BPO02, FieldName, DefValue, SearchSql, KeyID, KeyValue, FieldCaption, DataRows,
       DateProperty, MustInput, BPO01, FieldOrder, GroupName
FROM BPO1
WHERE TableCode = '%s' AND GroupName = '%s'
ORDER BY FieldOrder, BPO01
