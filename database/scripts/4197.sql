-- Healing grades of an operation's incision.
SELECT ABD01, ABD02, ABBRP, ISDEF FROM ABD1 ORDER BY ABD01
