// Every stored procedure and server function of the database, registered by name.

#include "database/engine/procedureregistry.h"
#include "database/schema/migration.h"

namespace qndb {

void RegisterCoreProcedures(ProcedureRegistry& registry);
void RegisterNetPayProcedures(ProcedureRegistry& registry);
void RegisterPatientProcedures(ProcedureRegistry& registry);
void RegisterSystemFunctions(ProcedureRegistry& registry);

void RegisterDatabaseProcedures(ProcedureRegistry& registry) {
    RegisterSchemaColumns();
    RegisterCoreProcedures(registry);
    RegisterNetPayProcedures(registry);
    RegisterPatientProcedures(registry);
    RegisterSystemFunctions(registry);
}

} // namespace qndb
