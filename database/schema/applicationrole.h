#pragma once
// The application's role on a PostgreSQL server. The schema's owner runs the migrations; the role
// the workstations log in with reads and writes the records, and may add audit rows but never
// change or remove one: what the audit holds stays as it was written, whatever a workstation does.

#include <QStringList>
#include <optional>

namespace qndb {

// The statements the owner runs to give the role its rights on the schema's tables (those the
// migrations made so far: run them again after an upgrade that adds tables). Nothing when a name
// is not a plain identifier (letters, digits, "_"; not starting with a digit), with the reason.
std::optional<QStringList> ApplicationRoleGrants(const QString& role, const QString& schema,
                                                 QString* reason = nullptr);

} // namespace qndb
