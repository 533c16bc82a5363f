-- Medical payment methods: code, name, default row
SELECT ABJ01, ABJ02, ABBRP, ISDEF FROM ABJ1 ORDER BY ABJ01
