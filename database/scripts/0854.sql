-- The registration window's field settings of a user and settings module: layouts (0-99) and
-- input methods (201 and above), by user, product and program.
SELECT ParamNo, PName AS Name, PValue AS Value FROM Sys_UserParameters
WHERE UserID = %d AND ProductID = %d AND ProgramID = %d AND Privilege = 1 ORDER BY ParamNo
