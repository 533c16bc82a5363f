/*
 * Builds the statements that let a login role read and write a schema's tables and sequences, then
 * withdraw every write on the audit chain, its queue and its head, leaving the two audit functions
 * as its only way in. Names are checked first, since they go into the text unbound.
 */
#include "database/schema/applicationrole.h"

#include <QRegularExpression>

namespace qndb {

namespace {
// Names are written into the statements, not bound: only plain identifiers get there.
bool PlainIdentifier(const QString& name) {
    // One leading letter or underscore plus up to 62 more, so 63 characters at most; "2ab" or
    // "a-b" fail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}
} // namespace

std::optional<QStringList> ApplicationRoleGrants(const QString& role, const QString& schema,
                                                 QString* reason) {
    // The first bad name is reported and nothing is returned.
    for (const QString& name : {role, schema}) {
        if (!PlainIdentifier(name)) {
            if (reason)
                *reason = QStringLiteral("名称[%1]只能由字母、数字和下划线组成, 且不以数字开头.").arg(name);
            return std::nullopt;
        }
    }
    // The blanket grants must come before the revokes, which take back what they gave on the audit
    // tables.
    return QStringList{
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, role),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2")
            .arg(schema, role),
        QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schema, role),
        QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON %1.Sys_Audit FROM %2").arg(schema, role),
        // The queue, the chain and its head only through the owner's functions.
        QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %1.Sys_Audit, %1.Sys_AuditQueue, "
                       "%1.Sys_AuditHead FROM %2")
            .arg(schema, role),
        QStringLiteral(
            "GRANT EXECUTE ON FUNCTION %1.qn_audit_enqueue(VARCHAR, VARCHAR, VARCHAR, TEXT, VARCHAR, "
            "VARCHAR, BIGINT), %1.qn_audit_seal(INTEGER) TO %2")
            .arg(schema, role),
    };
}

} // namespace qndb
