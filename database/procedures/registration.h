#pragma once
// The database's own stored procedures and server functions.

namespace qndb {

class ProcedureRegistry;

// Registers every procedure and function of the database (kept beside their tables).
void RegisterDatabaseProcedures(ProcedureRegistry& registry);
// Fills the engine's registry once per process; whoever opens the database calls it first.
void InstallDatabaseProcedures();

} // namespace qndb
