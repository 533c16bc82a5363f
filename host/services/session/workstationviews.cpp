/*
 * Sets or clears the mask bits of a workstation's AppMode for one view inside a single
 * transaction. It inserts the row when there is none, updates it when the value changes, and
 * writes an audit record of each change.
 */
#include "host/services/session/workstationviews.h"

#include "database/engine/connection.h"
#include "database/procedures/audit.h"

namespace qnhost {

void SetWorkstationViewBits(qndb::Connection& db, const QString& host, const QString& view, int mask,
                            bool on) {
    db.InTransaction([&] {
        const qndb::RowSet row = db.Run(
            QStringLiteral("SELECT AppMode FROM Sys_WorkstationViews WHERE HostName = ? AND ViewName = ?"),
            {host, view});
        const int before = row.IsEmpty() ? 0 : row.Value(0, 0).toInt();
        // A missing row counts as 0: with mask 4, on gives 4 and off gives 0, and even that 0 is
        // inserted.
        const int after = on ? (before | mask) : (before & ~mask);
        // An existing row whose value does not change is neither updated nor audited.
        if (!row.IsEmpty() && after == before)
            return;
        if (row.IsEmpty())
            db.Run(QStringLiteral(
                       "INSERT INTO Sys_WorkstationViews(HostName, ViewName, AppMode) VALUES(?, ?, ?)"),
                   {host, view, after});
        else
            db.Run(QStringLiteral(
                       "UPDATE Sys_WorkstationViews SET AppMode = ? WHERE HostName = ? AND ViewName = ?"),
                   {after, host, view});
        // For an insert the audit record carries no old values.
        QVariantMap old;
        if (!row.IsEmpty())
            old.insert(QStringLiteral("AppMode"), before);
        qndb::WriteAudit(db, {QStringLiteral("Sys_WorkstationViews"), host + u'/' + view,
                              row.IsEmpty() ? QStringLiteral("insert") : QStringLiteral("update"), old,
                              QVariantMap{{QStringLiteral("AppMode"), after}}, QString(), host});
    });
}

} // namespace qnhost
