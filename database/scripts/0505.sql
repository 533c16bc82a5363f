-- The display mode of a workstation's view: the workstation's host name and the view name, both
-- quoted, follow. No row: the view has no display.
SELECT AppMode FROM Sys_WorkstationViews WHERE HostName = %s AND ViewName = %s
