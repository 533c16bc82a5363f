-- Merge candidates: the patients whose column (the first argument, one of script 11950's or
-- "病人ID", quoted as a name) holds the value (the second, quoted), without the kept patient (the
-- third).
SELECT * FROM (
  SELECT 0 AS selected, a.VAA01 AS "病人ID", COALESCE(a.MergedInto, 0) AS "相关ID", a.VAA05 AS "姓名",
         s.ABW02 AS "性别", a.VAA12 AS "出生日期", a.VAA15 AS "身份证号", COALESCE(a.VAA35, a.VAA34) AS "电话",
         a.VAA04 AS "住院号", a.VAA03 AS "门诊号", a.VAA33 AS "地址", a.VAA75 AS "登记时间"
  FROM VAA1 a LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01) t
WHERE "%s" = %s AND "病人ID" <> %d
ORDER BY "病人ID"
