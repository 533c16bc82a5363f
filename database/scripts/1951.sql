-- A row when the stay's ward has taken the patient in: it can no longer be cancelled.
SELECT VAE01 FROM VAE1 WHERE VAE01 = %d AND VAE44 BETWEEN 2 AND 4
