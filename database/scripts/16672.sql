-- The changes of a stay's credit (alarm value, credit limit, guarantor and guarantee amount),
-- newest first; formatted with the patient and the stay.
SELECT w.VBW01, w.BEP06A, w.BEP06B, w.BEP05A, w.BEP05B, w.BCE03, w.VBW08, w.VBW10, w.VBW15, w.VBW14,
       w.BEP07A, w.BEP07B, w.VAA54A, w.VAA54B, w.BCE01, w.UserName
FROM VBW1 w
WHERE w.VAA01 = %d AND w.VAE01 = %d
ORDER BY w.VBW08 DESC, w.VBW01 DESC
