-- One payment or refund asked of a network payment service: its order number, kind, method, stay,
-- the deposit it gave back or that booked it, amounts, state, the service's number and why.
SELECT FHP01, FHP02, FHP03, AAO01, BBP02, VAA01, VAA07, VBL01, FHP05, FHP06, FHP07, FHP08, FHP09
FROM FHP1 WHERE FHP01 = %d
