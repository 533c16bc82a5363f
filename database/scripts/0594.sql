-- Social identities: stored by name
SELECT ACM01, ACM02, ABBRP, ISDEF FROM ACM1 ORDER BY ACM01
