#pragma once
// A PostgreSQL login role of the workstations' kind for one test: made with the grants quinel
// --pg-grants prints, dropped with everything it owns when the test ends.

#include "database/engine/connection.h"
#include "database/schema/applicationrole.h"

#include <QUuid>
#include <gtest/gtest.h>

struct WorkstationRole {
    WorkstationRole(qndb::Connection& owner, const char* prefix)
        : db(owner), name(QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128).left(12)) {
        const QString schema = db.Run(QStringLiteral("SELECT current_schema()")).Value(0, 0).toString();
        // A generated plain name: it goes into the statement as an identifier.
        db.Run(QStringLiteral("CREATE ROLE %1 LOGIN").arg(name));
        const std::optional<QStringList> grants = qndb::ApplicationRoleGrants(name, schema);
        EXPECT_TRUE(grants);
        for (const QString& statement : grants.value_or(QStringList()))
            db.Run(statement);
    }
    ~WorkstationRole() {
        try {
            db.Run(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(name));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "dropping the role: " << e.what();
        }
    }
    // The settings of the connection as this role.
    qndb::ConnectionSettings As(qndb::ConnectionSettings settings) const {
        settings.user = name;
        return settings;
    }

    qndb::Connection& db;
    const QString name;
};
