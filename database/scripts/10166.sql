-- The staff who may be a customer's manager or consultant.
SELECT BCE01, BCE02, BCE03, ABBRP FROM BCE1 WHERE Stopped = 0 ORDER BY BCE02
