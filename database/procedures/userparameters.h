#pragma once
// Stored user parameters: one row per product, program, number, privilege and user.

#include "database/engine/connection.h"

namespace qndb {

struct UserParameterKey {
    qint64 productId, programId, paramNo, privilege, userId;
};

// Who saves a parameter, for the audit; a secret value (a password's hash) is told as changed and
// never written into the audit.
struct UserParameterSaver {
    QString user;
    bool secret = false;
};

// Adds the parameter, or replaces it when its key is there; a blank description takes the name.
// Writes the change's audit row in the same transaction.
void SaveUserParameterRow(Connection& db, const UserParameterKey& key, const QString& name,
                          const QString& value, const QString& description, const UserParameterSaver& saver);

} // namespace qndb
