-- A customer's manager.
SELECT e.BCE01, e.BCE03 FROM SCA1 c JOIN BCE1 e ON e.BCE01 = c.BCE01 WHERE c.SCA01 = %d
