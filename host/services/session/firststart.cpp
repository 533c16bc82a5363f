/*
 * Prepares a database for use at every start: it makes the folder of an SQLite file, then opens
 * the session, migrating when owner is true and only checking the schema version otherwise. It
 * then runs each seed in a fixed order and creates the administrator once Accounts reports no
 * user. The demo data tied to patients runs only when both SeedDemoPatients and SeedDemoVisits
 * return true. A missing password raises EHostError only after every seed has already run.
 */
#include "host/services/session/firststart.h"

#include "database/seed/catalogues.h"
#include "database/seed/contractunits.h"
#include "database/seed/democards.h"
#include "database/seed/democustomers.h"
#include "database/seed/democustomfields.h"
#include "database/seed/demodeposits.h"
#include "database/seed/demofrontpage.h"
#include "database/seed/demomembers.h"
#include "database/seed/demopatients.h"
#include "database/seed/demoroles.h"
#include "database/seed/demovisits.h"
#include "database/seed/diagnoses.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "database/seed/receiptbatches.h"
#include "database/seed/reports.h"
#include "host/services/accounts/accounts.h"
#include "host/services/session/hosterror.h"
#include "host/services/text/inputcode.h"

#include <QDir>
#include <QFileInfo>

namespace qnhost {

// An unset variable and an empty one are treated alike, so an empty password is never returned.
std::optional<QString> FirstStart::PasswordFromEnvironment() {
    if (qEnvironmentVariableIsEmpty(PasswordVariable))
        return std::nullopt;
    return qEnvironmentVariable(PasswordVariable);
}

FirstStartResult FirstStart::Run(HostSession& session,
                                 const std::function<std::optional<QString>()>& askPassword, bool owner) {
    const qndb::ConnectionSettings& settings = session.Db().Settings();
    // The folder is made before opening because SQLite creates the file but not the folders above
    // it; mkpath also succeeds when the folder already exists.
    if (settings.backend == qndb::Backend::SQLite)
        QDir().mkpath(QFileInfo(settings.database).absolutePath());
    if (owner)
        session.Open();
    else
        session.OpenWithoutMigrating();
    FirstStartResult result;
    qndb::Connection& db = session.Db();
    result.seededOrganisation = qndb::SeedDemoOrganisation(db);
    qndb::SeedDemoBeds(db);
    // Each seed fills only its own empty tables, so a later start adds what a newer schema brought.
    qndb::SeedDictionaries(db);
    qndb::SeedDiagnoses(db);
    {
        // The lambda holds codes by reference, so the block keeps both inside the one
        // SeedCatalogues call.
        InputCodes codes;
        qndb::SeedCatalogues(
            db, [&codes](const QString& text, int kind) { return codes.Code(text, kind, false); });
    }
    qndb::SeedContractUnits(db);
    // Demo stays only beside demo patients just added: a hospital's own patients get none.
    if (qndb::SeedDemoPatients(db) && qndb::SeedDemoVisits(db)) {
        qndb::SeedDemoDeposits(db);
        qndb::SeedDemoCertificates(db);
        qndb::SeedDemoCustomers(db);
        qndb::SeedDemoCards(db);
        qndb::SeedDemoMembers(db);
        qndb::SeedDemoFrontPage(db);
    }
    qndb::SeedDemoReceiptBatches(db);
    qndb::SeedDemoRoles(db);
    qndb::SeedReports(db);
    qndb::SeedDemoCustomFields(db);
    Accounts accounts(db);
    // A database that already has a user returns here, so askPassword is called only when there is
    // none; an empty askPassword counts as no password.
    if (accounts.HasUsers())
        return result;
    const std::optional<QString> password = askPassword ? askPassword() : std::nullopt;
    if (!password)
        throw EHostError(QStringLiteral("首次启动需要设置管理员密码(或设置环境变量%1).")
                             .arg(QString::fromLatin1(PasswordVariable)));
    // The administrator is linked to employee kAdministratorEmployee only when a BCE1 row with
    // that BCE01 exists; otherwise 0 is passed.
    const bool hasEmployee =
        !db.Run(QStringLiteral("SELECT 1 FROM BCE1 WHERE BCE01 = ?"), {qndb::kAdministratorEmployee})
             .IsEmpty();
    accounts.CreateUser(QString::fromLatin1(AdministratorCode), QStringLiteral("系统管理员"), *password,
                        hasEmployee ? qndb::kAdministratorEmployee : 0, true);
    result.createdAdministrator = true;
    return result;
}

} // namespace qnhost
