-- The report formats of a report code (quoted): id, name, and whether it is the default.
SELECT ReportID AS id, Name, xDefault FROM Sys_Reports WHERE ReportCode = %s ORDER BY ReportID
