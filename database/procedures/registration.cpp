// Every stored procedure and server function of the database, registered by name.

#include "database/procedures/registration.h"

#include "database/engine/procedureregistry.h"
#include "database/schema/migration.h"

#include <mutex>

namespace qndb {

// Each registrar is defined beside its own procedures; RegisterPatientProcedures, for example,
// adds the patient editor's save.
void RegisterCardProcedures(ProcedureRegistry& registry);
void RegisterCoreProcedures(ProcedureRegistry& registry);
void RegisterCreditProcedures(ProcedureRegistry& registry);
void RegisterCustomFieldProcedures(ProcedureRegistry& registry);
void RegisterDepositProcedures(ProcedureRegistry& registry);
void RegisterFrontPageProcedures(ProcedureRegistry& registry);
void RegisterGuaranteeProcedures(ProcedureRegistry& registry);
void RegisterInsuranceProcedures(ProcedureRegistry& registry);
void RegisterMemberProcedures(ProcedureRegistry& registry);
void RegisterMobilePayProcedures(ProcedureRegistry& registry);
void RegisterNetPayProcedures(ProcedureRegistry& registry);
void RegisterPatientProcedures(ProcedureRegistry& registry);
void RegisterPatientIndexProcedures(ProcedureRegistry& registry);
void RegisterStayStatusProcedures(ProcedureRegistry& registry);
void RegisterSystemFunctions(ProcedureRegistry& registry);
void RegisterUnitProcedures(ProcedureRegistry& registry);
void RegisterVisitProcedures(ProcedureRegistry& registry);

void RegisterDatabaseProcedures(ProcedureRegistry& registry) {
    // Schema columns are registered before any procedure is added.
    RegisterSchemaColumns();
    RegisterCardProcedures(registry);
    RegisterCoreProcedures(registry);
    RegisterCreditProcedures(registry);
    RegisterCustomFieldProcedures(registry);
    RegisterDepositProcedures(registry);
    RegisterFrontPageProcedures(registry);
    RegisterGuaranteeProcedures(registry);
    RegisterInsuranceProcedures(registry);
    RegisterMemberProcedures(registry);
    RegisterMobilePayProcedures(registry);
    RegisterNetPayProcedures(registry);
    RegisterPatientProcedures(registry);
    RegisterPatientIndexProcedures(registry);
    RegisterStayStatusProcedures(registry);
    RegisterSystemFunctions(registry);
    RegisterUnitProcedures(registry);
    RegisterVisitProcedures(registry);
}

// std::call_once runs the registration exactly once per process. A caller arriving while another
// thread registers waits until it finishes. If registration throws, the flag stays unset, so the
// next caller tries again.
void InstallDatabaseProcedures() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterDatabaseProcedures(ProcedureRegistry::Instance()); });
}

} // namespace qndb
