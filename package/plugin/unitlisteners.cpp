#include "package/plugin/unitlisteners.h"

#include "package/core/qnapplication.h"
#include "package/db/coredm.h"
#include "package/features/deposits/depositservices.h"
#include "package/features/insurance/logwriter.h"
#include "package/features/insurance/siadapter.h"
#include "package/features/printing/printpackage.h"
#include "package/ui/datapicker.h"
#include "package/ui/hostdisplay.h"
#include "package/ui/localizer.h"
#include "package/ui/privileges.h"

void RegisterUnitListeners(TQnApplication& gateway) {
    // The host's message boxes belong to the window the user works in.
    gateway.ActiveWindowHandle = qn::ActiveWindowHandle;
    // Units still to come take their places in the order above.
    gateway.AddListener(DataPickerListener);
    gateway.AddListener(PrintPackageListener);
    gateway.AddListener(SIAdapterListener);
    gateway.AddListener(LogWriterListener);
    gateway.AddListener(DepositServicesListener);
    gateway.AddListener(LocalizerListener);
    gateway.AddListener(PrivilegesListener);
    gateway.AddListener(CoreDMListener);
}
