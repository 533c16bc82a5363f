/*
 * Saves one user parameter row, keyed by product, program, number, privilege and user, as an
 * insert-or-update inside one transaction, and writes the change's audit row in that same
 * transaction. The current row is read first, so the audit can tell an insert from an update and
 * carry the replaced values. When the saver is marked secret, PValue is listed among the entry's
 * secret fields.
 */
#include "database/procedures/userparameters.h"

#include "database/procedures/audit.h"

#include <QDateTime>

namespace qndb {

void SaveUserParameterRow(Connection& db, const UserParameterKey& key, const QString& name,
                          const QString& value, const QString& description, const UserParameterSaver& saver) {
    const QString trimmed = description.trimmed();
    const QVariantList keyValues = {key.productId, key.programId, key.paramNo, key.privilege, key.userId};
    const QStringList fields = {QStringLiteral("PName"), QStringLiteral("PValue"),
                                QStringLiteral("PDescrip")};
    // Kept in the order of fields, so after[i] pairs with fields[i]. A description of "  " with
    // name "Theme" stores "Theme"; any description is cut to 255 characters.
    const QVariantList after = {name, value, (trimmed.isEmpty() ? name : trimmed).left(255)};
    db.InTransaction([&] {
        // Read before the upsert so the audit gets the old values; an empty result means this save
        // inserts.
        const RowSet before = db.Run(
            QStringLiteral("SELECT PName, PValue, PDescrip FROM Sys_UserParameters WHERE ProductID = ? AND "
                           "ProgramID = ? AND ParamNo = ? AND Privilege = ? AND UserID = ?"),
            keyValues);
        // The conflict clause on the five key columns turns a repeated key into an update of name,
        // value, description and ChangedAt.
        db.Run(QStringLiteral(
                   "INSERT INTO Sys_UserParameters(ProductID, ProgramID, ParamNo, Privilege, UserID, PName, "
                   "PValue, PDescrip, ChangedAt) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) "
                   "ON CONFLICT (ProductID, ProgramID, ParamNo, Privilege, UserID) DO UPDATE SET "
                   "PName = excluded.PName, PValue = excluded.PValue, PDescrip = excluded.PDescrip, "
                   "ChangedAt = excluded.ChangedAt"),
               keyValues + after + QVariantList{QDateTime::currentDateTime()});
        AuditEntry entry{QStringLiteral("Sys_UserParameters"),
                         QStringLiteral("%1/%2/%3/%4/%5")
                             .arg(key.productId)
                             .arg(key.programId)
                             .arg(key.paramNo)
                             .arg(key.privilege)
                             .arg(key.userId),
                         before.IsEmpty() ? QStringLiteral("insert") : QStringLiteral("update"),
                         {},
                         {},
                         saver.user,
                         QString()};
        for (int i = 0; i < fields.size(); ++i) {
            if (!before.IsEmpty())
                entry.before.insert(fields[i], before.Value(0, i));
            entry.after.insert(fields[i], after[i]);
        }
        if (saver.secret)
            entry.secretFields.append(QStringLiteral("PValue"));
        WriteAudit(db, entry);
    });
}

} // namespace qndb
