#pragma once
// What the receipts need from whoever hosts them: paper, the cashier, and two questions to him.
// The shell answers with its report service and dialogs, tests with scripts; so the receipts
// themselves show nothing.

#include "host/services/receipts/receiptbatch.h"

#include <QList>
#include <functional>
#include <optional>

namespace qnhost {

struct Cashier {
    int id = 0; // the employee (BCE01); 0 when the user is no employee
    QString name;
};

struct ReceiptHooks {
    static constexpr int Print = 0;
    static constexpr int Preview = 1;
    static constexpr int Design = 2;

    // Prints the report of the code (reportId 0: the code's default) with "NAME=value" lines in
    // the mode (Print, Preview, Design); false with the reason in error.
    std::function<bool(const QString& reportCode, int reportId, const QString& variables, int printMode,
                       QString& error)>
        print;
    // The cashier logged in; unset: the session's user (EmpId, EmpName).
    std::function<Cashier()> cashier;
    // Picks one of several shared batches; none when the cashier cancels.
    std::function<std::optional<qint64>(const QList<ReceiptBatch>& batches)> chooseBatch;
    // Asks the cashier for the refund password; none when he cancels.
    std::function<std::optional<QString>()> askRefundPassword;
};

} // namespace qnhost
