#pragma once
// The host's system package "QN.System". Command 23 hands out a named query: the package names
// the query by its id (script 86 finds the id by name) and gets back the query's SQL,
// hexadecimal-coded in the line "$SQL=", followed by the caller's own "name=value" lines, which
// the package binds to the query's parameters by name. The queries are the hospital's own
// (table Sys_NamedQueries), so that a site can change what a check or a count looks at without
// a new package.

#include "host/api/qnpackage.h"

namespace qnhost {

class HostSession;

class SystemService final : public QnPackage {
public:
    static constexpr int NamedQueryCommand = 23;

    explicit SystemService(HostSession* session);

    // 1 with the query's text; 0 with the reason in the last error.
    int Execute(int cmd, int param, QString& data) noexcept override;

private:
    int NamedQuery(int queryId, QString& data);

    HostSession* session_;
};

} // namespace qnhost
