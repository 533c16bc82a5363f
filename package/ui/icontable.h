#pragma once
// The package's own icon set: each resource number the windows use names a symbol on a
// coloured tile, painted at whatever size is asked for.

#include <QColor>
#include <optional>

namespace qn {

enum class TIconSymbol {
    Plus,
    Pencil,
    Cross,
    Check,
    Disk,
    Refresh,
    Search,
    Printer,
    Exit,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Document,
    Folder,
    Person,
    Card,
    Money,
    Gear,
    Filter,
    Undo,
    Lock,
    Info,
    Window,
};

struct TIconDef {
    TIconSymbol Symbol;
    QColor Colour;
};

// The icon of a resource number; none when the set has no such icon.
std::optional<TIconDef> IconDefOf(int no);

} // namespace qn
