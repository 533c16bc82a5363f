-- Patient categories for the picker: BDP07 1 marks a social-insurance category
SELECT BDP01, BDP02, BDP07, ABC02, ABBRP, ISDEF FROM BDP1 ORDER BY BDP01
