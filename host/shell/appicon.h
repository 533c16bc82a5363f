#pragma once
// The shell's icon, drawn rather than shipped as a file.

#include <QIcon>

namespace quinel {

QIcon AppIcon();

} // namespace quinel
