/*
 * Holds row colour rules. StyleOf returns the style of the first rule, in the order added, whose
 * condition holds, and skips rules without a condition.
 */
#include "package/ui/grids/rowcolorrules.h"

#include "package/data/memtable.h"
#include "package/ui/grids/gridroworder.h"

void TRowColorRules::AddFieldEquals(const QString& fieldName, const QVariant& value,
                                    const TQnGridStyle& style) {
    Add({[fieldName, value](const TMemTable& table, int row) {
             // The field is looked up by name on each call, so a rule for a missing field, or a
             // row with a null value, never holds.
             const int field = table.FieldIndex(fieldName);
             return field >= 0 && table.RowValue(row, field).isValid() &&
                    CompareGridValues(table.RowValue(row, field), value) == 0;
         },
         style});
}

std::optional<TQnGridStyle> TRowColorRules::StyleOf(const TMemTable& table, int row) const {
    for (const TRowColorRule& rule : rules_) {
        if (rule.Condition && rule.Condition(table, row))
            return rule.Style;
    }
    return std::nullopt;
}
