-- The stay's deposit and fee totals (0 when it has no account yet).
SELECT COALESCE(MAX(m.VBM04), 0) AS VBM04, COALESCE(MAX(m.VBM05), 0) AS VBM05
FROM VAE1 e LEFT JOIN VBM1 m ON m.VAE01 = e.VAE01
WHERE e.VAA01 = %d AND e.VAE01 = %d
