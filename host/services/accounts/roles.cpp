/*
 * Keeps roles, their rights and which users hold them in Sys_Roles, Sys_RoleRights and
 * Sys_UserRoles. Each change runs in a transaction and writes an audit row naming actor_.
 * SetRights and SetRolesOf replace a whole set: they audit the old and new members as sorted text,
 * delete the old rows and insert the new ones.
 */
#include "host/services/accounts/roles.h"

#include "database/procedures/audit.h"
#include "database/procedures/counters.h"
#include "host/services/session/hosterror.h"

namespace qnhost {

QList<Role> Roles::All() {
    QList<Role> roles;
    const qndb::RowSet rows =
        db_.Run(QStringLiteral("SELECT RoleID, RoleName FROM Sys_Roles ORDER BY RoleID"));
    for (const QVariantList& r : rows.rows)
        roles.append({r[0].toInt(), r[1].toString()});
    return roles;
}

int Roles::Create(const QString& name) {
    const QString trimmed = name.trimmed();
    // The name may have 1 to 64 characters after trimming.
    if (trimmed.isEmpty() || trimmed.size() > 64)
        throw EHostError(QStringLiteral("角色名称不能为空, 且不超过64个字符."));
    int id = 0;
    db_.InTransaction([&] {
        // The name is compared exactly, not by lower case as user codes are.
        if (!db_.Run(QStringLiteral("SELECT 1 FROM Sys_Roles WHERE RoleName = ?"), {trimmed}).IsEmpty())
            throw EHostError(QStringLiteral("角色[%1]已存在.").arg(trimmed));
        // The ID comes from the counter inside the transaction, together with the insert and the
        // audit.
        id = int(qndb::DrawIdentifier(db_, QStringLiteral("Sys_Roles"), QStringLiteral("RoleID")));
        db_.Run(QStringLiteral("INSERT INTO Sys_Roles(RoleID, RoleName) VALUES(?, ?)"), {id, trimmed});
        qndb::WriteAudit(db_, {QStringLiteral("Sys_Roles"),
                               QString::number(id),
                               QStringLiteral("insert"),
                               {},
                               {{QStringLiteral("RoleName"), trimmed}},
                               actor_,
                               QString()});
    });
    return id;
}

QSet<RoleRight> Roles::RightsOf(int roleId) {
    QSet<RoleRight> rights;
    const qndb::RowSet rows =
        db_.Run(QStringLiteral("SELECT Kind, Module, Name FROM Sys_RoleRights WHERE RoleID = ?"), {roleId});
    for (const QVariantList& r : rows.rows)
        rights.insert({r[0].toInt(), r[1].toString(), r[2].toString()});
    return rights;
}

namespace {
// Functions show as "module:name" and actions by name alone, so the audit text tells them apart.
QStringList RightTexts(const QSet<RoleRight>& rights) {
    QStringList texts;
    for (const RoleRight& r : rights)
        texts.append(r.kind == 0 ? r.module + u':' + r.name : r.name);
    return texts;
}
QStringList IdTexts(const QSet<int>& ids) {
    QStringList texts;
    for (const int id : ids)
        texts.append(QString::number(id));
    return texts;
}
} // namespace

void Roles::AuditSet(const QString& table, int key, const QString& field, const QStringList& before,
                     const QStringList& after) {
    // QSet order is not fixed, so sorting makes the same set give the same text every time.
    const auto text = [](QStringList list) {
        list.sort();
        return list.join(QStringLiteral(", "));
    };
    qndb::WriteAudit(db_, {table,
                           QString::number(key),
                           QStringLiteral("update"),
                           {{field, text(before)}},
                           {{field, text(after)}},
                           actor_,
                           QString()});
}

void Roles::SetRights(int roleId, const QSet<RoleRight>& rights) {
    db_.InTransaction([&] {
        // The old rights must be read before the delete below, or the audit would show them as
        // empty.
        AuditSet(QStringLiteral("Sys_RoleRights"), roleId, QStringLiteral("Rights"),
                 RightTexts(RightsOf(roleId)), RightTexts(rights));
        // Deleting everything and inserting the new set replaces it in full. An empty set leaves
        // the role with no rights.
        db_.Run(QStringLiteral("DELETE FROM Sys_RoleRights WHERE RoleID = ?"), {roleId});
        for (const RoleRight& r : rights)
            // An empty module (actions) is kept as an empty text: the key takes no nulls.
            db_.Run(QStringLiteral("INSERT INTO Sys_RoleRights(RoleID, Kind, Module, Name) "
                                   "VALUES(?, ?, COALESCE(?, ''), ?)"),
                    {roleId, r.kind, r.module, r.name});
    });
}

QSet<int> Roles::RolesOf(int userId) {
    QSet<int> ids;
    for (const QVariantList& r :
         db_.Run(QStringLiteral("SELECT RoleID FROM Sys_UserRoles WHERE UserID = ?"), {userId}).rows)
        ids.insert(r[0].toInt());
    return ids;
}

void Roles::SetRolesOf(int userId, const QSet<int>& roleIds) {
    db_.InTransaction([&] {
        // As in SetRights, the old roles are read for the audit before they are deleted.
        AuditSet(QStringLiteral("Sys_UserRoles"), userId, QStringLiteral("Roles"), IdTexts(RolesOf(userId)),
                 IdTexts(roleIds));
        db_.Run(QStringLiteral("DELETE FROM Sys_UserRoles WHERE UserID = ?"), {userId});
        for (const int id : roleIds)
            db_.Run(QStringLiteral("INSERT INTO Sys_UserRoles(UserID, RoleID) VALUES(?, ?)"), {userId, id});
    });
}

QList<ActionDefinition> Roles::Actions() {
    // Ordered by name.
    QList<ActionDefinition> actions;
    for (const QVariantList& r :
         db_.Run(QStringLiteral("SELECT Name, Caption FROM Sys_Actions ORDER BY Name")).rows)
        actions.append({r[0].toString(), r[1].toString()});
    return actions;
}

} // namespace qnhost
