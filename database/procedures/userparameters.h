#pragma once
// Stored user parameters: one row per product, program, number, privilege and user.

#include "database/engine/connection.h"

namespace qndb {

struct UserParameterKey {
    qint64 productId, programId, paramNo, privilege, userId;
};

// Adds the parameter, or replaces it when its key is there; a blank description takes the name.
void SaveUserParameterRow(Connection& db, const UserParameterKey& key, const QString& name,
                          const QString& value, const QString& description);

} // namespace qndb
