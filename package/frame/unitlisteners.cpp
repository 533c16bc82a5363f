#include "package/frame/unitlisteners.h"

#include "package/frame/qnapplication.h"

void RegisterUnitListeners(TQnApplication& gateway) {
    // No unit of the package keeps a life-cycle listener yet; the order above is the order in
    // which they are to be added.
    (void)gateway;
}
