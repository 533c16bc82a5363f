#pragma once
// The health-card terminal's stand-in: a window lists the cards of the administrator's file
// (healthcardservice.h) and the clerk picks the card presented.

#include "host/services/devices/healthcardservice.h"

namespace qnhost {

// Empty when the clerk cancels.
std::optional<HealthCard> PickHealthCard(const QString& path);

} // namespace qnhost
