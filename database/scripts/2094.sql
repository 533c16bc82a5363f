-- The stored parameters of a program for a user (user id, product, program, privilege): the
-- system values and the user's own, each number's system value first, so that the user's own
-- comes after it.
SELECT PValue AS Value, ParamNo, PName AS Name, Privilege FROM Sys_UserParameters
WHERE ProductID = %1:d AND ProgramID = %2:d
  AND ((Privilege = %3:d AND UserID = %0:d) OR (Privilege = 0 AND UserID = 0))
ORDER BY ParamNo, Privilege
