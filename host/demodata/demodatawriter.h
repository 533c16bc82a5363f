#pragma once
// Fills a database with made-up patients, their inpatient stays and the stays' deposits and
// refunds, in large transactions (COPY on PostgreSQL). Identifiers and inpatient numbers are drawn
// from the database's own counters, so the records live beside the real ones and the workstations
// go on numbering after them. Every account's deposit total equals its deposits less its refunds.

#include "database/engine/connection.h"
#include "host/services/text/inputcode.h"

#include <functional>

namespace qndemo {

struct DemoDataCounts {
    qint64 Patients = 0;
    qint64 Stays = 0;
    qint64 Deposits = 0; // refunds come on top: about one deposit in ten is refunded
    qint64 Refunds = 0;  // written (an answer only)
};

class DemoDataWriter {
public:
    explicit DemoDataWriter(qndb::Connection& db, quint64 seed = 20261213);

    // Told as the work goes: the stage ("病人", "住院", "预交款"), rows done and rows in all.
    std::function<void(const QString& stage, qint64 done, qint64 total)> Progress;
    // Rows a transaction holds.
    int Batch = 20000;

    // Adds the patients, then stays spread over them (a patient may have several, the latest
    // possibly still in the ward), then deposits spread over the stays. Answers what was written.
    // Raises qndb::EDbError; what the open transaction held is rolled back.
    DemoDataCounts Write(const DemoDataCounts& wanted);

private:
    qndb::Connection& db_;
    quint64 seed_;
    qnhost::InputCodes codes_;
};

} // namespace qndemo
