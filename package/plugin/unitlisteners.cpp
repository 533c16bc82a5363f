#include "package/plugin/unitlisteners.h"

#include "package/db/coredm.h"
#include "package/core/qnapplication.h"
#include "package/ui/datapicker.h"
#include "package/ui/localizer.h"
#include "package/ui/privileges.h"

void RegisterUnitListeners(TQnApplication& gateway) {
    // Units still to come take their places in the order above.
    gateway.AddListener(DataPickerListener);
    gateway.AddListener(LocalizerListener);
    gateway.AddListener(PrivilegesListener);
    gateway.AddListener(CoreDMListener);
}
