#pragma once
// A table's filter, compiled once from its text and then asked about each row.
//
// The language: conditions joined by AND, OR and NOT with parentheses; a condition is
//   operand op operand            op one of = <> != < > <= >=
//   operand [NOT] LIKE 'pattern'  % any run, _ one character, A-Z in either case
//   operand IS [NOT] NULL         (also "= NULL" and "<> NULL")
//   operand [NOT] IN (v1, v2, ...)
// where an operand is a field name (case does not matter; [bracketed] or "quoted" names too), a
// 'text' with inner quotes doubled, a decimal number, TRUE or FALSE. A constant compared with a
// field is read as the field's kind: numbers exactly, money as money, dates from their text.
// Texts compare exactly (case counts) except under LIKE.

#include "package/data/fieldtype.h"
#include "package/data/filternodes.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class TFilterExpr {
public:
    struct TField {
        int index = -1;
        TFieldType type = ftUnknown;
        QString name;
    };
    using TFieldLookup = std::function<std::optional<TField>(const QString& name)>;

    // Matches every row.
    TFilterExpr() = default;
    // Raises EQnError "过滤条件 [text] 有误: detail" for a text it cannot read.
    static TFilterExpr Compile(const QString& text, const TFieldLookup& lookup);

    bool IsEmpty() const { return !root_; }
    bool Matches(const QVariantList& row) const { return !root_ || root_->Matches(row); }

private:
    std::shared_ptr<const TFilterNode> root_;
};
