#pragma once
// The services the shell hands the package by name once the database is open.

#include "host/services/application/hostapplication.h"

#include <functional>
#include <memory>

namespace quinel {

// isAdministrator: whether the logged-in user is an administrator (asked when a service is made).
void RegisterHostServices(qnhost::HostApplication& app, const std::shared_ptr<qnhost::HostSession>& session,
                          std::function<bool()> isAdministrator);

} // namespace quinel
