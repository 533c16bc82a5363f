/*
 * Creates the cashier role in one transaction when Sys_Roles is empty. It draws a RoleID from the
 * counter and inserts the role. It then adds one Kind 0 right per function number under module
 * kPatientModule and one Kind 1 right per action name with an empty module. An existing role of
 * any name stops the seeding, and the answer is false.
 */
#include "database/seed/demoroles.h"

#include "database/engine/connection.h"
#include "database/procedures/counters.h"

namespace qndb {

namespace {

// The deposit register and the deposit bill.
const int kCashierFunctions[] = {304, 30401};
// Written as Kind 1 rights with an empty Module, so they are matched by name alone.
const char* const kCashierActions[] = {"Action_Add",     "Action_Delete",  "Action_Browse", "Action_Filter",
                                       "Action_Reprint", "Action_Pending", "Action_DaySum", "Action_Refresh"};

} // namespace

bool SeedDemoRoles(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        if (db.Run(QStringLiteral("SELECT COUNT(*) FROM Sys_Roles")).Value(0, 0).toInt() > 0)
            return;
        // Drawn from the Sys_Roles/RoleID counter rather than fixed, so it does not collide with
        // ids the counter has already handed out.
        const qint64 role = DrawIdentifier(db, QStringLiteral("Sys_Roles"), QStringLiteral("RoleID"));
        db.Run(QStringLiteral("INSERT INTO Sys_Roles(RoleID, RoleName) VALUES(?, ?)"),
               {role, QStringLiteral("收款员")});
        for (const int function : kCashierFunctions)
            db.Run(
                QStringLiteral("INSERT INTO Sys_RoleRights(RoleID, Kind, Module, Name) VALUES(?, 0, ?, ?)"),
                {role, QString::fromLatin1(kPatientModule), QString::number(function)});
        for (const char* action : kCashierActions)
            db.Run(
                QStringLiteral("INSERT INTO Sys_RoleRights(RoleID, Kind, Module, Name) VALUES(?, 1, '', ?)"),
                {role, QString::fromLatin1(action)});
        seeded = true;
    });
    return seeded;
}

} // namespace qndb
