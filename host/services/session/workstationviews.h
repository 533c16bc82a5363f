#pragma once
// The display modes of a workstation's views (Sys_WorkstationViews): bits a view's devices follow,
// e.g. 256 for the deposit bill driving the patient display of the registration view.

#include <QString>

namespace qndb {
class Connection;
}

namespace qnhost {

// Sets (or clears) the bits of mask in the mode of the workstation's view, making its row when
// there is none; the other bits stay as they were.
void SetWorkstationViewBits(qndb::Connection& db, const QString& host, const QString& view, int mask,
                            bool on);

} // namespace qnhost
