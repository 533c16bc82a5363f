-- A stored parameter for a user (user id, product, program, number): the user's own value first,
-- else the system's.
SELECT PValue AS Value, ParamNo, PName AS Name FROM Sys_UserParameters
WHERE ProductID = %1:d AND ProgramID = %2:d AND ParamNo = %3:d
  AND ((Privilege = 1 AND UserID = %0:d) OR (Privilege = 0 AND UserID = 0))
ORDER BY Privilege DESC
