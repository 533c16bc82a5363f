#pragma once
// The data module's connections as the host describes them.

class TCoreDM;
class TQnApplication;

// The package opens its own connections from the host's connection string (a host connection
// object cannot cross to this process's database layer, so connect mode 1 is served the same
// way), with the command time-out of the host's ".TimeOut" and, from host libraries 3.0 on,
// the read connection; then reports the formats in force to the log. Raises qndb::EDbError when
// the database does not open.
void ConnectToHostDatabase(TCoreDM& dm, TQnApplication& gateway);
