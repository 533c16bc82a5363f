-- The patient's black-list mark when it stands (the latest row a mark, not expired): its
-- remark VFD10 and DoStyle (2: registration refused, 1: a warning).
SELECT f.VFD10, f.DoStyle FROM VDF1 f
WHERE f.VAA01 = %d AND f.VDF02 = 0
  AND f.VDF01 = (SELECT MAX(x.VDF01) FROM VDF1 x WHERE x.VAA01 = f.VAA01)
  AND (f.VDF04 IS NULL OR f.VDF04 >= CURRENT_DATE)
