#pragma once
// Editor rows written as lines of a table: field, caption, kind, flags, mask and length. The
// layouts of the package's record windows list their rows this way.

#include "package/ui/grids/editorrow.h"

#include <initializer_list>

class TQnEditorGrid;

enum TEditorRowFlag { RowNone = 0, RowReadOnly = 1, RowRequired = 2, RowNotTyped = 4, RowHidden = 8 };

struct TEditorRowLine {
    const char* field;
    const char* caption;
    TEditorKind kind = TEditorKind::Text;
    int flags = RowNone;
    QString mask = QString();
    int maxLength = 0;
};

TEditorRowDef EditorRowDef(const TEditorRowLine& line);
// Adds the rows to the category in order.
void AddEditorRows(TQnEditorGrid& grid, int category, std::initializer_list<TEditorRowLine> rows);

// The masks the record windows share: telephone numbers, digits only, e-mail addresses (one or
// more word characters, "@", word characters, ".", word characters).
namespace qn {
extern const char* const PhoneMask;
extern const char* const DigitsMask;
extern const char* const MailMask;
} // namespace qn
