-- The database version, for a quick check from a query tool.
SELECT Version, Name, AppliedAt FROM Sys_SchemaVersion ORDER BY Version
