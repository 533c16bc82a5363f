#pragma once
// Stored parameters on a fresh database of each backend, for the settings windows' records: the
// user logged in (the host reads his parameters), the numbered scripts, rows stored and read
// back as they stand, and a database that refuses to store one parameter.

#include "tests/support/datamodulefixture.h"
#include "tests/support/refusedparameter.h"

#include <QVariant>

class ParametersTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        session->SetUser(state.User, {});
    }

    qndb::Connection& Db() { return dm->MainConnection(); }

    void Store(int program, int no, int privilege, int user, const QString& value) {
        Db().Run(
            QStringLiteral("INSERT INTO Sys_UserParameters(ProductID, ProgramID, ParamNo, Privilege, UserID, "
                           "PName, PValue, PDescrip) VALUES(100, ?, ?, ?, ?, 'x', ?, 'x')"),
            {program, no, privilege, user, value});
    }
    // Name, value, description, privilege and user of a stored parameter; empty when none.
    qndb::RowSet Stored(int program, int no) {
        return Db().Run(
            QStringLiteral("SELECT PName, PValue, PDescrip, Privilege, UserID FROM Sys_UserParameters "
                           "WHERE ProductID = 100 AND ProgramID = ? AND ParamNo = ?"),
            {program, no});
    }
    int Count(int program) {
        return Db()
            .Run(QStringLiteral("SELECT COUNT(*) FROM Sys_UserParameters WHERE ProgramID = ?"), {program})
            .Value(0, 0)
            .toInt();
    }
    int AuditRows() {
        const QString where = QStringLiteral(" WHERE TableName = 'Sys_UserParameters'");
        return Db().Run(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit") + where).Value(0, 0).toInt() +
               Db().Run(QStringLiteral("SELECT COUNT(*) FROM Sys_AuditQueue") + where).Value(0, 0).toInt();
    }

    // From now on the database refuses to store parameter no.
    void RefuseToStore(int no) { RefuseToStoreParameter(Db(), no); }
};
