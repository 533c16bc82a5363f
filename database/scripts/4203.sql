-- Payment methods of a scene (the package's code, "04" the deposit desk) for a cashier (id;
-- every cashier may take every method here), the default first.
SELECT BBP02, AAO01, BBP09, ISDEF FROM BBP1
WHERE BBP07 = 0 AND BBP05 LIKE '%%%s%%' AND %d IS NOT NULL
ORDER BY ISDEF DESC, LENGTH(BBP01), BBP01
