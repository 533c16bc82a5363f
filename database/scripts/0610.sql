-- The default value of a dictionary column: the column of the table's default row. The package
-- names the column and the table from its own list; nothing a user types reaches them.
SELECT %s FROM %s WHERE ISDEF = 1
