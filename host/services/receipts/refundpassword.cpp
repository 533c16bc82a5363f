/*
 * Keeps the refund password as a single salted hash in Sys_UserParameters, in a row keyed by the
 * class's product, program and parameter numbers, privilege 0 and user 0. StoredHash reads that
 * row, and IsSet and Verify go through it, while Set writes to the same key, so a password set at
 * one workstation is read at every other.
 */
#include "host/services/receipts/refundpassword.h"

#include "common/passwordhash.h"
#include "database/procedures/userparameters.h"
#include "host/services/accounts/accounts.h"
#include "host/services/session/hosterror.h"

namespace qnhost {

namespace {
constexpr int kSystemWide = 0;
} // namespace

QString RefundPassword::StoredHash() {
    const qndb::RowSet rows = db_.Run(
        QStringLiteral("SELECT PValue FROM Sys_UserParameters WHERE ProductID = ? AND ProgramID = ? AND "
                       "ParamNo = ? AND Privilege = ? AND UserID = 0"),
        {ProductId, ProgramId, ParamNo, kSystemWide});
    // No row gives an empty hash, which reads as no password set.
    return rows.IsEmpty() ? QString() : rows.Value(0, 0).toString();
}

bool RefundPassword::IsSet() {
    return !StoredHash().isEmpty();
}

void RefundPassword::Set(const QString& password) {
    if (password.size() < Accounts::MinimumPasswordLength)
        throw EHostError(QStringLiteral("密码至少需要%1个字符.").arg(Accounts::MinimumPasswordLength));
    // Only the hash is stored; the actor and the flag go with it to SaveUserParameterRow.
    qndb::SaveUserParameterRow(db_, {ProductId, ProgramId, ParamNo, kSystemWide, 0},
                               QStringLiteral("RefundPassword"), qn::HashPassword(password),
                               QStringLiteral("退款密码(加盐散列)"), {actor_, true});
}

bool RefundPassword::Verify(const QString& password) {
    const QString hash = StoredHash();
    // An empty stored hash fails at once, so no password, an empty one included, verifies while
    // none is set.
    return !hash.isEmpty() && qn::VerifyPassword(password, hash);
}

} // namespace qnhost
