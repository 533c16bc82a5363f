-- The id of a named query, by its quoted name.
SELECT ID FROM Sys_NamedQueries WHERE Name = %s
