#pragma once
// A demo deposit for a new database, so that the cashier's windows have a collection to show:
// cash paid for the first demo stay, saved as the deposit desk saves it.

#include "common/money.h"

#include <QDateTime>
#include <QString>

namespace qndb {

class Connection;

// Adds the deposit when there are none yet and the first demo stay is there; answers whether it
// did.
bool SeedDemoDeposits(Connection& db);

// A cash deposit for a stay as the deposit bill collects it (cashier 张敏), its bill number drawn
// from the bill counter; answers its id.
qint64 CollectCashDeposit(Connection& db, qint64 patient, qint64 stay, qn::Money amount,
                          const QDateTime& paid, const QString& summary = QString());
// The same with another method, and the transaction (FAF01) it books: a card deposit's terminal
// transaction, a member card deposit's spend; memberXml: the accounts paying for another patient;
// transactionNo (VBL11): a scanned payment's number at the payment service.
qint64 CollectDeposit(Connection& db, qint64 patient, qint64 stay, qn::Money amount, const QDateTime& paid,
                      const QString& summary, const QString& method, qint64 terminal,
                      const QString& memberXml = QString(), const QString& transactionNo = QString());

} // namespace qndb
