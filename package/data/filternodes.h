#pragma once
// The conditions a compiled filter is made of, each deciding on one row of field values.
// A condition on a null value is false (also with <>, NOT LIKE and NOT IN); NOT of a whole
// condition is plain negation.

#include "package/data/comparevalue.h"
#include "package/data/fieldtype.h"

#include <QList>
#include <QVariantList>
#include <memory>

class TFilterNode {
public:
    virtual ~TFilterNode() = default;
    virtual bool Matches(const QVariantList& row) const = 0;
};

using TFilterNodePtr = std::unique_ptr<TFilterNode>;

// One side of a condition: a field of the row or a constant.
struct TFilterOperand {
    int field = -1; // index in the row; -1 for a constant
    TFieldType type = ftUnknown;
    TCompareValue constant;

    TCompareValue Value(const QVariantList& row) const;
    // The text LIKE looks at (the field's AsString form); none for a null.
    std::optional<QString> Text(const QVariantList& row) const;
};

enum class TCompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

TFilterNodePtr MakeCompareNode(TFilterOperand left, TCompareOp op, TFilterOperand right);
TFilterNodePtr MakeLikeNode(TFilterOperand operand, const QString& pattern, bool negated);
TFilterNodePtr MakeIsNullNode(TFilterOperand operand, bool negated);
TFilterNodePtr MakeInNode(TFilterOperand operand, QList<TCompareValue> values, bool negated);
TFilterNodePtr MakeAndNode(TFilterNodePtr left, TFilterNodePtr right);
TFilterNodePtr MakeOrNode(TFilterNodePtr left, TFilterNodePtr right);
TFilterNodePtr MakeNotNode(TFilterNodePtr inner);
