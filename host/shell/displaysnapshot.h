#pragma once
// The picture of the patient display's screen: the simulated display is sent a demo deposit with
// its payment code, as the deposit bill sends one, and its window is drawn into a PNG file.

#include <QString>

class QTextStream;

namespace quinel {

// 0 when the picture was written; 1 with the reason on err.
int SnapshotPatientDisplay(const QString& file, QTextStream& err);

} // namespace quinel
