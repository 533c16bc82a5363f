-- Saves a visit's insurance registration from its record XML (bound as :Xml) and answers its id;
-- the argument is the registration's id, 0 for a new one.
Declare @Id integer
Set @Id = %d
Exec Insure_IAR1_Update :Xml, @Id out
Select @Id As IAR01
