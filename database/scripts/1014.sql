-- Cashiers for the register's operator filter: "所有操作员" first, then the employees.
SELECT 0 AS BCE01, '所有操作员' AS BCE03, '' AS ABBRP
UNION ALL
SELECT BCE01, BCE03, ABBRP FROM BCE1
ORDER BY 1
