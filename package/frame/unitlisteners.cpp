#include "package/frame/unitlisteners.h"

#include "package/data/coredm.h"
#include "package/frame/qnapplication.h"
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
