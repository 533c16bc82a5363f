-- What a merge may match patients on: the column of the merge lists (FieldName) and its caption.
SELECT '姓名' AS FieldName, '姓名' AS Des UNION ALL
SELECT '身份证号', '身份证号' UNION ALL
SELECT '出生日期', '出生日期' UNION ALL
SELECT '电话', '电话' UNION ALL
SELECT '住院号', '住院号' UNION ALL
SELECT '门诊号', '门诊号'
