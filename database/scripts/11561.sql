-- One member card spend: the account, the stay, the amount held and confirmed, its state, the
-- card service's own number and the deposit that booked it.
SELECT VBT01, VBU01, VAA01, VAA07, VBT05, VBT06, VBT07, VBT08, VBT09, VBL01
FROM VBT1 WHERE VBT01 = %d
