/*
 * Runs the bill's deposit-refund batch: the deposit id seeds @VBL01, the procedure replaces it
 * with the refund's id, and the trailing Select returns that as the single row's VBL01A. Operator
 * fields are fixed.
 */
#pragma once
// Refunds a deposit as the bill does (its statement and parameters); the refund's id. Raises what
// the database refused.

#include "database/engine/query.h"

inline qint64 RefundDeposit(qndb::Connection& c, qint64 deposit, const QString& method = QString(),
                            qint64 terminal = 0) {
    qndb::Query q(&c, true);
    // %1 is filled with the deposit as digits, so it reaches the batch as a literal and not as a
    // bound parameter.
    q.SetSql(
        QStringLiteral("Declare @VBL01 int \r\nSet @VBL01 =%1\r\n Exec QNPatient_PrePay_Delete @VBL01 out "
                       ",:EmpId,:VBM03,:VBL14,:VBL15,:EmpNo,:EmpName , :FAF01 , :VBL11\r\nSelect @VBL01 as "
                       "VBL01A ")
            .arg(deposit));
    auto& p = q.Parameters();
    p.ByName("EmpId").SetInteger(2);
    p.ByName("VBM03").SetInteger(2);
    p.ByName("VBL14").SetText(method, 32);
    p.ByName("VBL15").SetText(QString());
    p.ByName("EmpNo").SetText(QStringLiteral("0101"), 20);
    p.ByName("EmpName").SetText(QStringLiteral("张敏"), 20);
    p.ByName("FAF01").SetInteger(terminal);
    p.ByName("VBL11").SetText(QString());
    q.Open();
    return q.Rows().Value(0, "VBL01A").toLongLong();
}
