#pragma once
// Paints an icon of the package's set: a rounded tile in the icon's colour with a white symbol.

#include "package/ui/icontable.h"

#include <QPixmap>

namespace qn {

QPixmap PaintIcon(const TIconDef& def, int size);

} // namespace qn
