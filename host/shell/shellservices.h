#pragma once
// The services the shell hands the package by name once the database is open.

#include "host/services/application/hostapplication.h"

#include <functional>
#include <memory>

namespace qnhost {
class PatientDisplayDevice;
}

namespace quinel {

// isAdministrator: whether the logged-in user is an administrator (asked when a service is made).
void RegisterHostServices(qnhost::HostApplication& app, const std::shared_ptr<qnhost::HostSession>& session,
                          std::function<bool()> isAdministrator);

// The simulated patient display the shell offers (its screen is the shell's second window); null
// when the settings offer none.
std::shared_ptr<qnhost::PatientDisplayDevice> ShellPatientDisplay();

} // namespace quinel
