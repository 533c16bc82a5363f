-- The bills of a visit (patient, visit): collections that may be chosen for a refund.
SELECT VBL01, VBL02, VBL13, VBL14 FROM VBL1
WHERE VAA01 = %d AND VAA07 = %d AND VBL05 = 0
ORDER BY VBL18, VBL01
