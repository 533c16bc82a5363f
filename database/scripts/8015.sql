-- The front pages of other patients that hold the medical record number (arguments: stay, quoted
-- number); the stays of one patient share his number.
SELECT m.VAE01 FROM VAM1 m JOIN VAE1 e ON e.VAE01 = %d WHERE m.VAA66 = %s AND m.VAA01 <> e.VAA01
