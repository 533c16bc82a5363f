#pragma once
// The host's font and display configuration as the package's windows take them.

#include "host/api/records.h"

#include <QFont>

namespace qn {

// The looks the host's style code chooses: 0 flat, 1 Office 2003, 2 standard (native), 3 ultra
// flat.
enum class TQnLook { Flat = 0, Office2003 = 1, Standard = 2, UltraFlat = 3 };

TQnLook CurrentLook();

// The font windows take: the host's custom font (name, size and style: 1 italic, 2 bold,
// 3 bold italic) or else the system message font; outside the host the application's.
QFont HostWindowFont();
// The system's general font.
QFont SystemFont();
// The window the user works in, as the host knows windows; 0 when none is active.
quintptr ActiveWindowHandle();
// The host's font settings as a font: name, size, and style code 1 italic, 2 bold, 3 both.
QFont FontOf(const IQNFontInfo& info);

} // namespace qn

// Applies the host's display configuration: the tool-tip font becomes the host font, and the
// look follows the style code (higher codes leave it as it is).
void ApplyHostDisplay(int styleCode);
