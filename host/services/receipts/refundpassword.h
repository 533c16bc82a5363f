#pragma once
// The refund password: an administrator sets it, a cashier gives it before he pays a deposit
// back. Only its salted hash is kept, among the system-wide stored parameters (Sys_UserParameters)
// under the host's own product number 0, which no package uses: it needs no table of its own,
// and every workstation sees a new password at once.

#include "database/engine/connection.h"

namespace qnhost {

class RefundPassword {
public:
    static constexpr int ProductId = 0;
    static constexpr int ProgramId = 0;
    static constexpr int ParamNo = 46;

    // The actor is who sets it, named in the audit row (which tells the change, never the hash).
    explicit RefundPassword(qndb::Connection& db, QString actor = QString())
        : db_(db), actor_(std::move(actor)) {}

    bool IsSet();
    // Raises EHostError for a password shorter than the log-in passwords may be.
    void Set(const QString& password);
    // False as well when no password is set.
    bool Verify(const QString& password);

private:
    QString StoredHash();

    qndb::Connection& db_;
    QString actor_;
};

} // namespace qnhost
