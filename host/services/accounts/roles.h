#pragma once
// Roles and what they grant, as the administrator keeps them: a role has rights (functions of a
// module and actions), users are given roles.

#include "database/engine/connection.h"

#include <QList>
#include <QSet>

namespace qnhost {

struct RoleRight {
    int kind = 0;   // 0 a function of a module, 1 an action
    QString module; // the module of a function; empty for actions
    QString name;   // the function number, or the action's name
    bool operator==(const RoleRight& o) const {
        return kind == o.kind && module == o.module && name == o.name;
    }
};
inline size_t qHash(const RoleRight& r, size_t seed = 0) {
    return ::qHash(r.module + u'|' + r.name, seed) ^ r.kind;
}

struct Role {
    int id = 0;
    QString name;
};

struct ActionDefinition {
    QString name;
    QString caption;
};

class Roles {
public:
    // The actor is who makes the changes, named in their audit rows.
    explicit Roles(qndb::Connection& db, QString actor = QString()) : db_(db), actor_(std::move(actor)) {}

    QList<Role> All();
    // Raises EHostError for an empty or taken name.
    int Create(const QString& name);
    QSet<RoleRight> RightsOf(int roleId);
    // Replaces the role's rights in one go.
    void SetRights(int roleId, const QSet<RoleRight>& rights);
    QSet<int> RolesOf(int userId);
    void SetRolesOf(int userId, const QSet<int>& roleIds);
    QList<ActionDefinition> Actions();

private:
    // One audit row for a set that was replaced: its members before and after, as sorted text.
    void AuditSet(const QString& table, int key, const QString& field, const QStringList& before,
                  const QStringList& after);

    qndb::Connection& db_;
    QString actor_;
};

} // namespace qnhost
