#include "package/frame/unitlisteners.h"

#include "package/data/coredm.h"
#include "package/frame/qnapplication.h"

void RegisterUnitListeners(TQnApplication& gateway) {
    // Units still to come take their places before the core data module, in the order above.
    gateway.AddListener(CoreDMListener);
}
