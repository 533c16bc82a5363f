/*
 * Turns table-style TEditorRowLine entries into TEditorRowDef values and adds them to one category
 * of a TQnEditorGrid in list order; it also defines the shared masks. Only field, caption, kind,
 * flags, mask and length are copied, so every other member of each definition keeps the default
 * TEditorRowDef gives it.
 */
#include "package/ui/grids/editorrowlines.h"

#include "package/ui/grids/editorgrid.h"

namespace qn {
const char* const PhoneMask = "((\\(\\d{3}\\))|(\\d{3}\\-))?(\\(0\\d{2,3}\\)|0\\d{2,3}-)?[1-9]\\d{6,7}";
const char* const DigitsMask = "\\d*";
const char* const MailMask = "\\w+@\\w+\\.\\w+";
} // namespace qn

TEditorRowDef EditorRowDef(const TEditorRowLine& line) {
    TEditorRowDef def;
    // Field names are read as Latin-1 and captions as UTF-8.
    def.FieldName = QString::fromLatin1(line.field);
    def.Caption = QString::fromUtf8(line.caption);
    def.Kind = line.kind;
    def.ReadOnly = line.flags & RowReadOnly;
    def.Required = line.flags & RowRequired;
    def.Visible = !(line.flags & RowHidden);
    // RowNotTyped turns typing off, so a button row without it accepts typed text as well as
    // picked text.
    def.ButtonTextEditable = !(line.flags & RowNotTyped);
    def.Mask = line.mask;
    def.MaxLength = line.maxLength;
    return def;
}

void AddEditorRows(TQnEditorGrid& grid, int category, std::initializer_list<TEditorRowLine> rows) {
    for (const TEditorRowLine& line : rows)
        grid.AddRow(category, EditorRowDef(line));
}
