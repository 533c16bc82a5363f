-- Whether fees are booked on the patient's stay (FeeNum above 0): the fees its account holds.
SELECT CASE WHEN COALESCE(SUM(VBM05), 0) <> 0 THEN 1 ELSE 0 END AS FeeNum
FROM VBM1 WHERE VAA01 = %d AND VAE01 = %d
