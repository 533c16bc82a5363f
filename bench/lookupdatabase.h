#pragma once
// The benchmarks' databases of made-up patients, made once by the demo-data generator and kept
// for the next run: SQLite files in QN_BENCH_DATA (default: bench-data beside the build's bin
// folder), PostgreSQL databases qn_lookup_<size> on the server QN_TEST_PG names; and the package
// on the fake host, its data module connected to one of them.

#include "database/engine/connectionsettings.h"
#include "host/api/qnref.h"
#include "tests/support/fakehost.h"

#include <memory>

namespace qnhost {
class HostSession;
}
class IQNExtention;

namespace bench {

// The database of `size` patients (with half as many stays and deposits), made when it is not
// there yet.
qndb::ConnectionSettings LookupDatabase(qndb::Backend backend, qint64 size);

struct LookupHost {
    fakehost::FakeHost host;
    std::shared_ptr<qnhost::HostSession> session;
    QnRef<IQNExtention> extension;

    explicit LookupHost(const qndb::ConnectionSettings& settings);
    ~LookupHost();
};

} // namespace bench
