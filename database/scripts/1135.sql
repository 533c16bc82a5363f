-- The patient's stays not yet discharged (a booking or an admission): one row each.
SELECT VAE01, VAE44 FROM VAE1 WHERE VAA01 = %d AND VAE26 IS NULL AND VAE44 <> 5
