-- An employee's code (the business password's name at the host); formatted with the employee.
SELECT BCE02 AS code, BCE03 FROM BCE1 WHERE BCE01 = %d
