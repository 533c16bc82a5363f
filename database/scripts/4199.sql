-- A stay's credit figures: the member card and balance, the fees and deposits (the account's
-- totals), the alarm value, credit limit and fee limit, the patient's guarantor and guarantee
-- amount, and the category's rule (BDP07) and name; formatted with the patient and the stay.
SELECT p.VAA02 AS VCB04, NULL AS VBU14, COALESCE(m.VBM05, 0) AS VBM05, a.BEP05, a.BEP06, a.BEP07,
       COALESCE(m.VBM04, 0) AS VBM04, p.VAA53, p.VAA54, COALESCE(c.BDP07, 0) AS BDP07,
       COALESCE(a.BDP02, p.BDP02) AS BDP02
FROM VAE1 a
JOIN VAA1 p ON p.VAA01 = a.VAA01
LEFT JOIN VBM1 m ON m.VAE01 = a.VAE01
LEFT JOIN BDP1 c ON c.BDP02 = COALESCE(a.BDP02, p.BDP02)
WHERE a.VAA01 = %d AND a.VAE01 = %d
