/*
 * Implements the condition tree of a compiled filter, where each node decides on one row through
 * Matches. Leaf nodes read their sides through TFilterOperand; the And, Or and Not nodes own their
 * children through TFilterNodePtr and combine their results. The classes stay private to this
 * file, and callers build nodes only through the Make functions, seeing only TFilterNode. An
 * operand indexes the row or carries a constant, and a field index past the row's end reads as
 * null instead of failing.
 */
#include "package/data/filternodes.h"

#include "package/data/fieldvalue.h"
#include "package/data/likepattern.h"

namespace {

// Turns a three-way order (negative, zero, positive) into the operator's answer: order -1 with
// LessEqual is true, with Greater false. The final return covers an op value outside the
// enumeration.
bool Holds(TCompareOp op, int order) {
    switch (op) {
    case TCompareOp::Equal:
        return order == 0;
    case TCompareOp::NotEqual:
        return order != 0;
    case TCompareOp::Less:
        return order < 0;
    case TCompareOp::Greater:
        return order > 0;
    case TCompareOp::LessEqual:
        return order <= 0;
    case TCompareOp::GreaterEqual:
        return order >= 0;
    }
    return false;
}

class TCompareNode final : public TFilterNode {
public:
    TCompareNode(TFilterOperand left, TCompareOp op, TFilterOperand right)
        : left_(std::move(left)), op_(op), right_(std::move(right)) {}
    bool Matches(const QVariantList& row) const override {
        // When Compare yields no order, the condition is false for every operator, NotEqual
        // included.
        const std::optional<int> order = TCompareValue::Compare(left_.Value(row), right_.Value(row));
        return order && Holds(op_, *order);
    }

private:
    TFilterOperand left_;
    TCompareOp op_;
    TFilterOperand right_;
};

class TLikeNode final : public TFilterNode {
public:
    TLikeNode(TFilterOperand operand, const QString& pattern, bool negated)
        : operand_(std::move(operand)), pattern_(pattern), negated_(negated) {}
    bool Matches(const QVariantList& row) const override {
        const std::optional<QString> text = operand_.Text(row);
        // A null text fails both LIKE and NOT LIKE; only a present text lets negated_ flip the
        // pattern's answer.
        return text && pattern_.Matches(*text) != negated_;
    }

private:
    TFilterOperand operand_;
    TLikePattern pattern_;
    bool negated_;
};

class TIsNullNode final : public TFilterNode {
public:
    TIsNullNode(TFilterOperand operand, bool negated) : operand_(std::move(operand)), negated_(negated) {}
    // The one condition that is true on a null; negated gives IS NOT NULL.
    bool Matches(const QVariantList& row) const override { return operand_.Value(row).IsNull() != negated_; }

private:
    TFilterOperand operand_;
    bool negated_;
};

class TInNode final : public TFilterNode {
public:
    TInNode(TFilterOperand operand, QList<TCompareValue> values, bool negated)
        : operand_(std::move(operand)), values_(std::move(values)), negated_(negated) {}
    bool Matches(const QVariantList& row) const override {
        const TCompareValue value = operand_.Value(row);
        // A null is neither IN nor NOT IN the list.
        if (value.IsNull())
            return false;
        for (const TCompareValue& candidate : values_) {
            // An optional equals 0 only when it holds 0, so a candidate that does not compare
            // counts as no match. The first equal candidate decides.
            if (TCompareValue::Compare(value, candidate) == 0)
                return !negated_;
        }
        return negated_;
    }

private:
    TFilterOperand operand_;
    QList<TCompareValue> values_;
    bool negated_;
};

class TAndNode final : public TFilterNode {
public:
    TAndNode(TFilterNodePtr left, TFilterNodePtr right) : left_(std::move(left)), right_(std::move(right)) {}
    bool Matches(const QVariantList& row) const override {
        // Short-circuits: the right side is not evaluated for a row the left side rejects.
        return left_->Matches(row) && right_->Matches(row);
    }

private:
    TFilterNodePtr left_;
    TFilterNodePtr right_;
};

class TOrNode final : public TFilterNode {
public:
    TOrNode(TFilterNodePtr left, TFilterNodePtr right) : left_(std::move(left)), right_(std::move(right)) {}
    bool Matches(const QVariantList& row) const override {
        return left_->Matches(row) || right_->Matches(row);
    }

private:
    TFilterNodePtr left_;
    TFilterNodePtr right_;
};

class TNotNode final : public TFilterNode {
public:
    explicit TNotNode(TFilterNodePtr inner) : inner_(std::move(inner)) {}
    // Plain negation of the whole subtree, so NOT (x = 1) is true for a null x although x <> 1 is
    // false.
    bool Matches(const QVariantList& row) const override { return !inner_->Matches(row); }

private:
    TFilterNodePtr inner_;
};

} // namespace

TCompareValue TFilterOperand::Value(const QVariantList& row) const {
    // A negative index marks a constant; the row is not looked at.
    if (field < 0)
        return constant;
    // A row shorter than the index gives a null value.
    return field < row.size() ? TCompareValue::Of(row[field]) : TCompareValue();
}

std::optional<QString> TFilterOperand::Text(const QVariantList& row) const {
    // A null constant has no text; any other constant gives its AsText form.
    if (field < 0)
        return constant.IsNull() ? std::nullopt : std::optional(constant.AsText());
    // An invalid QVariant is the null of a field, and a missing column counts as null too.
    if (field >= row.size() || !row[field].isValid())
        return std::nullopt;
    // The same qn::ValueText conversion TMemField::AsString uses, so LIKE sees the text a caller
    // reads.
    return qn::ValueText(row[field]);
}

// Each factory moves its operands or children into a new node and hands over sole ownership.
TFilterNodePtr MakeCompareNode(TFilterOperand left, TCompareOp op, TFilterOperand right) {
    return std::make_unique<TCompareNode>(std::move(left), op, std::move(right));
}

TFilterNodePtr MakeLikeNode(TFilterOperand operand, const QString& pattern, bool negated) {
    return std::make_unique<TLikeNode>(std::move(operand), pattern, negated);
}

TFilterNodePtr MakeIsNullNode(TFilterOperand operand, bool negated) {
    return std::make_unique<TIsNullNode>(std::move(operand), negated);
}

TFilterNodePtr MakeInNode(TFilterOperand operand, QList<TCompareValue> values, bool negated) {
    return std::make_unique<TInNode>(std::move(operand), std::move(values), negated);
}

TFilterNodePtr MakeAndNode(TFilterNodePtr left, TFilterNodePtr right) {
    return std::make_unique<TAndNode>(std::move(left), std::move(right));
}

TFilterNodePtr MakeOrNode(TFilterNodePtr left, TFilterNodePtr right) {
    return std::make_unique<TOrNode>(std::move(left), std::move(right));
}

TFilterNodePtr MakeNotNode(TFilterNodePtr inner) {
    return std::make_unique<TNotNode>(std::move(inner));
}
