#pragma once

class TQnApplication;

// Registers, in their fixed order, the life-cycle listeners of the package's units
// (resources, data picker and print package, localizer, privileges, invoice helper,
// network payment helper, core data module). Units register here as they come into the package.
void RegisterUnitListeners(TQnApplication& gateway);
