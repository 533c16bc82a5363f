-- Nationalities: stored by name; the default country first
SELECT ACC01, ACC02, ABBRP, ISDEF FROM ACC1 ORDER BY ISDEF DESC, ACC01
