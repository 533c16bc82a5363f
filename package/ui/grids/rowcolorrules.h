#pragma once
// Row colouring of a data grid: a list of rules, each a condition on a row with the colours it
// gives; the first rule whose condition holds colours the row. Without widgets.

#include "package/ui/grids/gridstyles.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <optional>

class TMemTable;

struct TRowColorRule {
    // The table and the visible row (0-based) asked about.
    std::function<bool(const TMemTable& table, int row)> Condition;
    TQnGridStyle Style;
};

class TRowColorRules {
public:
    void Add(const TRowColorRule& rule) { rules_.append(rule); }
    // A rule that holds when the field's value equals the given one (compared exactly).
    void AddFieldEquals(const QString& fieldName, const QVariant& value, const TQnGridStyle& style);
    void Clear() { rules_.clear(); }
    bool IsEmpty() const { return rules_.isEmpty(); }
    std::optional<TQnGridStyle> StyleOf(const TMemTable& table, int row) const;

private:
    QList<TRowColorRule> rules_;
};
