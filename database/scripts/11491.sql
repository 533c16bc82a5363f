-- One terminal transaction: its state, amounts and visit.
SELECT FAF01, FAF03, FAF07, VAA01, VAA07, FAF05, FAF06, FAF08, VBL01 FROM FAF1 WHERE FAF01 = %d
