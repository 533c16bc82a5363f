#pragma once
// Preparing a database for use: the schema brought up to date, the demo organisation on a new
// database, and the first administrator when there is no user yet. There is no built-in
// password: the administrator's comes from the person setting up (asked) or, for unattended
// set-up, from the environment variable QUINEL_ADMIN_PASSWORD.

#include "host/services/session/hostsession.h"

#include <functional>
#include <optional>

namespace qnhost {

struct FirstStartResult {
    bool seededOrganisation = false;
    bool createdAdministrator = false;
};

class FirstStart {
public:
    static constexpr const char* PasswordVariable = "QUINEL_ADMIN_PASSWORD";
    static constexpr const char* AdministratorCode = "admin";

    // The password from the environment, when set.
    static std::optional<QString> PasswordFromEnvironment();

    // Opens the session's database and prepares it. askPassword is called only when an
    // administrator has to be created; nothing (cancelled) raises EHostError. owner: the schema is
    // created and brought up to date (--init, the embedded database); otherwise it must be this
    // program's already (a workstation of a hospital's server, logged in with its own role).
    static FirstStartResult
    Run(HostSession& session, const std::function<std::optional<QString>()>& askPassword, bool owner = true);
};

} // namespace qnhost
