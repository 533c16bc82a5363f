#pragma once
// The command clients live with the patient display's clients.
#include "package/features/display/commandclients.h"
