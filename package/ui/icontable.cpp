/*
 * Holds the fixed mapping from resource numbers to icon definitions. IconDefOf looks a number up
 * and hands back the symbol and colour, which PaintIcon can draw. Several numbers share a symbol
 * and differ only in colour, such as the Document tile used for detail and for export.
 */
#include "package/ui/icontable.h"

#include <QHash>

namespace qn {

namespace {
using S = TIconSymbol;

// The table is a function-local static, built on the first call and shared by all later ones. The
// language makes that first construction run once, even when threads call at the same time.
const QHash<int, TIconDef>& Table() {
    static const QHash<int, TIconDef> table{
        {1000, {S::Window, QColor(0x4A, 0x6F, 0xA5)}},     // a window of the package
        {1013, {S::Info, QColor(0x1E, 0x88, 0xE5)}},       // information
        {1100, {S::Plus, QColor(0x2E, 0x7D, 0x32)}},       // new
        {1101, {S::Pencil, QColor(0x15, 0x65, 0xC0)}},     // edit
        {1102, {S::Cross, QColor(0xC6, 0x28, 0x28)}},      // delete
        {1103, {S::Disk, QColor(0x28, 0x35, 0x93)}},       // save
        {1104, {S::Undo, QColor(0xEF, 0x6C, 0x00)}},       // cancel the edit
        {1105, {S::Refresh, QColor(0x00, 0x83, 0x8F)}},    // refresh
        {1106, {S::Search, QColor(0x15, 0x65, 0xC0)}},     // find
        {1107, {S::Printer, QColor(0x54, 0x6E, 0x7A)}},    // print
        {1109, {S::Document, QColor(0x00, 0x79, 0x6B)}},   // detail
        {1110, {S::Folder, QColor(0xF9, 0xA8, 0x25)}},     // open
        {1112, {S::Person, QColor(0x5E, 0x35, 0xB1)}},     // patient
        {1113, {S::Card, QColor(0x00, 0x89, 0x7B)}},       // card
        {1115, {S::Check, QColor(0x2E, 0x7D, 0x32)}},      // confirm
        {1116, {S::Exit, QColor(0xB7, 0x1C, 0x1C)}},       // close
        {1117, {S::ArrowLeft, QColor(0x37, 0x47, 0x4F)}},  // previous
        {1118, {S::ArrowRight, QColor(0x37, 0x47, 0x4F)}}, // next
        {1119, {S::Filter, QColor(0x6D, 0x4C, 0x41)}},     // filter
        {1122, {S::ArrowUp, QColor(0x37, 0x47, 0x4F)}},    // move up
        {1123, {S::ArrowDown, QColor(0x37, 0x47, 0x4F)}},  // move down
        {1125, {S::Money, QColor(0xC6, 0x28, 0x28)}},      // payment
        {1126, {S::Gear, QColor(0x45, 0x5A, 0x64)}},       // settings
        {1127, {S::Lock, QColor(0x79, 0x55, 0x48)}},       // lock
        {1128, {S::Document, QColor(0x2E, 0x7D, 0x32)}},   // export
        {1129, {S::Info, QColor(0x00, 0x83, 0x8F)}},       // properties
        {1130, {S::Money, QColor(0x2E, 0x7D, 0x32)}},      // deposit
        {1131, {S::Window, QColor(0x00, 0x79, 0x6B)}},     // view
        {1132, {S::Printer, QColor(0x15, 0x65, 0xC0)}},    // print preview
        {1137, {S::Person, QColor(0x00, 0x83, 0x8F)}},     // admission
        {1139, {S::Search, QColor(0x00, 0x79, 0x6B)}},     // look up
        {1140, {S::Gear, QColor(0x6D, 0x4C, 0x41)}},       // options
    };
    return table;
}
} // namespace

// For example, 1102 answers the Cross symbol on its red tile, while a number with no entry, such
// as 1108, answers std::nullopt rather than a default icon.
std::optional<TIconDef> IconDefOf(int no) {
    const auto found = Table().constFind(no);
    if (found == Table().constEnd())
        return std::nullopt;
    return *found;
}

} // namespace qn
