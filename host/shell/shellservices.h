#pragma once
// The services the shell hands the package by name once the database is open.

#include "host/services/application/hostapplication.h"

#include <memory>

namespace quinel {

void RegisterHostServices(qnhost::HostApplication& app, const std::shared_ptr<qnhost::HostSession>& session);

} // namespace quinel
