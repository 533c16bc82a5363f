// Server functions answered by the database itself.

#include "database/engine/procedureregistry.h"
#include "database/schema/migration.h"

namespace qndb {

namespace {

QVariant ServerTime(Connection& db, const QVariantList&) {
    // The query depends on the backend: PostgreSQL gives the local timestamp to milliseconds,
    // while the other branch builds local time with fractional seconds as text through strftime,
    // which ToDateTime turns into a date-time.
    const QString sql = db.GetBackend() == Backend::PostgreSQL
                            ? QStringLiteral("SELECT LOCALTIMESTAMP(3)")
                            : QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
    return ToDateTime(db.Run(sql).Value(0, 0));
}

QVariant DatabaseVersion(Connection& db, const QVariantList&) {
    return DatabaseVersionText(Migrator(db).CurrentVersion());
}

} // namespace

void RegisterSystemFunctions(ProcedureRegistry& registry) {
    // getdate returns a DateTime; Get_SYS_DBVer returns the migrator's current version as text.
    registry.AddFunction(QStringLiteral("getdate"), FieldType::DateTime, ServerTime);
    registry.AddFunction(QStringLiteral("Get_SYS_DBVer"), FieldType::Text, DatabaseVersion);
}

} // namespace qndb
