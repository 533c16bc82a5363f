#include "database/procedures/userparameters.h"

#include <QDateTime>

namespace qndb {

void SaveUserParameterRow(Connection& db, const UserParameterKey& key, const QString& name,
                          const QString& value, const QString& description) {
    const QString trimmed = description.trimmed();
    db.Run(QStringLiteral(
               "INSERT INTO Sys_UserParameters(ProductID, ProgramID, ParamNo, Privilege, UserID, PName, "
               "PValue, PDescrip, ChangedAt) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) "
               "ON CONFLICT (ProductID, ProgramID, ParamNo, Privilege, UserID) DO UPDATE SET "
               "PName = excluded.PName, PValue = excluded.PValue, PDescrip = excluded.PDescrip, "
               "ChangedAt = excluded.ChangedAt"),
           {key.productId, key.programId, key.paramNo, key.privilege, key.userId, name, value,
            (trimmed.isEmpty() ? name : trimmed).left(255), QDateTime::currentDateTime()});
}

} // namespace qndb
