-- How a receipt batch is used (1: the number is taken when the receipt prints).
SELECT FAA11 FROM FAA1 WHERE FAA01 = %d
