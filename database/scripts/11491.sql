-- One terminal transaction: its kind, state, amounts, visit, the charge a refund gives back, the
-- deposit or refund that booked it and the terminal's own transaction number.
SELECT FAF01, FAF02, FAF03, FAF01A, FAF07, VAA01, VAA07, FAF05, FAF06, FAF08, FAF12, VBL01
FROM FAF1 WHERE FAF01 = %d
