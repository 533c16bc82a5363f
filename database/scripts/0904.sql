-- Banks for the paying account of a transfer.
SELECT BBO02 FROM BBO1 ORDER BY BBO01
