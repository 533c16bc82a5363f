-- Receipt batches a cashier may print from (kind, cashier, whether shared batches count: 0 no).
SELECT FAA01, FAA03, FAA04, FAA05, FAA06, BCE01 FROM FAA1
WHERE FAA02 = %d AND FAA07 = 0 AND (BCE01 = %d OR (BCE01 = 0 AND %d <> 0))
ORDER BY FAA01
