/*
 * Compiles filter text into a tree of nodes by recursive descent over the tokens from
 * TokenizeFilter. OR binds loosest, then AND, then NOT and parentheses, then single conditions.
 * Field names are resolved through the caller's lookup during parsing. Each constant compared with
 * a field is converted to that field's kind once, here, so the per-row evaluation does no parsing.
 * Every parse failure throws EQnError, which Compile wraps with the filter text.
 */
#include "package/data/filterexpr.h"

#include "package/core/qnerror.h"
#include "package/data/filterlexer.h"

namespace {

// Boolean fields compare as numbers, together with integer, money and float fields. Every other
// type that is not a date or time, blobs and unknown types included, compares as text.
TCompareValue::Kind KindOfField(TFieldType type) {
    if (IsNumericType(type) || type == ftBoolean)
        return TCompareValue::Number;
    if (IsDateTimeType(type))
        return TCompareValue::Moment;
    return TCompareValue::Text;
}

class TFilterParser {
public:
    TFilterParser(const QString& text, const TFilterExpr::TFieldLookup& lookup)
        : tokens_(TokenizeFilter(text)), lookup_(lookup) {}

    TFilterNodePtr Run() {
        // A filter with no tokens gives a null root, which TFilterExpr treats as matching every
        // row. Tokens left over after a complete expression are an error.
        if (Peek().kind == TFilterToken::End)
            return nullptr;
        TFilterNodePtr root = ParseOr();
        if (Peek().kind != TFilterToken::End)
            Fail(QStringLiteral("第 %1 个字符处有多余的内容 '%2'.").arg(Peek().position).arg(Peek().text));
        return root;
    }

private:
    const TFilterToken& Peek(int ahead = 0) const {
        // The index is clamped to the last token, so looking ahead near the end returns that token
        // instead of reading past the list.
        return tokens_[std::min(pos_ + ahead, int(tokens_.size()) - 1)];
    }
    const TFilterToken& Take() {
        const TFilterToken& token = Peek();
        // Take never moves past an End token, so repeated calls at the end keep returning End.
        if (token.kind != TFilterToken::End)
            ++pos_;
        return token;
    }
    bool TakeKeyword(QStringView word) {
        if (!Peek().IsKeyword(word))
            return false;
        ++pos_;
        return true;
    }
    bool TakeSymbol(QStringView symbol) {
        if (!Peek().IsSymbol(symbol))
            return false;
        ++pos_;
        return true;
    }
    [[noreturn]] static void Fail(const QString& detail) { throw EQnError(detail); }
    [[noreturn]] void Expected(const QString& what) const {
        Fail(QStringLiteral("第 %1 个字符处应为%2.").arg(Peek().position).arg(what));
    }

    TFilterNodePtr ParseOr() {
        TFilterNodePtr node = ParseAnd();
        // The loop builds a left-associative tree: "a or b or c" becomes Or(Or(a, b), c).
        while (TakeKeyword(u"or"))
            node = MakeOrNode(std::move(node), ParseAnd());
        return node;
    }

    TFilterNodePtr ParseAnd() {
        TFilterNodePtr node = ParseNot();
        while (TakeKeyword(u"and"))
            node = MakeAndNode(std::move(node), ParseNot());
        return node;
    }

    TFilterNodePtr ParseNot() {
        // NOT applies only to what follows it directly, so "not a = 1 and b = 2" negates just the
        // first condition.
        if (TakeKeyword(u"not"))
            return MakeNotNode(ParseNot());
        if (TakeSymbol(u"(")) {
            TFilterNodePtr inner = ParseOr();
            if (!TakeSymbol(u")"))
                Expected(QStringLiteral("右括号"));
            return inner;
        }
        return ParseCondition();
    }

    TFilterNodePtr ParseCondition() {
        TFilterOperand left = ParseOperand();
        if (TakeKeyword(u"is")) {
            const bool negated = TakeKeyword(u"not");
            if (!TakeKeyword(u"null"))
                Expected(QStringLiteral("NULL"));
            return MakeIsNullNode(std::move(left), negated);
        }
        // After IS, NOT belongs to the null test. Otherwise, a NOT must be followed by LIKE or IN,
        // and anything else is an error.
        const bool negated = TakeKeyword(u"not");
        if (TakeKeyword(u"like"))
            return ParseLike(std::move(left), negated);
        if (TakeKeyword(u"in"))
            return ParseIn(std::move(left), negated);
        if (negated)
            Expected(QStringLiteral("LIKE 或 IN"));
        return ParseComparison(std::move(left));
    }

    TFilterNodePtr ParseComparison(TFilterOperand left) {
        static const QList<std::pair<QString, TCompareOp>> ops = {
            {"=", TCompareOp::Equal},        {"<>", TCompareOp::NotEqual}, {"!=", TCompareOp::NotEqual},
            {"<", TCompareOp::Less},         {">", TCompareOp::Greater},   {"<=", TCompareOp::LessEqual},
            {">=", TCompareOp::GreaterEqual}};
        for (const auto& [symbol, op] : ops) {
            if (!TakeSymbol(symbol))
                continue;
            // "= NULL" becomes the same node as IS NULL, and "<> NULL" or "!= NULL" the same as IS
            // NOT NULL.
            if (Peek().IsKeyword(u"null") && (op == TCompareOp::Equal || op == TCompareOp::NotEqual)) {
                Take();
                return MakeIsNullNode(std::move(left), op == TCompareOp::NotEqual);
            }
            TFilterOperand right = ParseOperand();
            // Fitting runs in both directions, so "5 < Qty" fits 5 to the field's kind just as
            // "Qty > 5" does. FitConstant does nothing unless its first operand is a constant and
            // its second is a field.
            FitConstant(right, left);
            FitConstant(left, right);
            return MakeCompareNode(std::move(left), op, std::move(right));
        }
        Expected(QStringLiteral("比较运算符"));
    }

    TFilterNodePtr ParseLike(TFilterOperand left, bool negated) {
        const TFilterToken& token = Take();
        // The LIKE pattern must be a string literal; a field or a number there is an error.
        if (token.kind != TFilterToken::String)
            Fail(QStringLiteral("第 %1 个字符处 LIKE 后应为字符串.").arg(token.position));
        return MakeLikeNode(std::move(left), token.text, negated);
    }

    TFilterNodePtr ParseIn(TFilterOperand left, bool negated) {
        if (!TakeSymbol(u"("))
            Expected(QStringLiteral("左括号"));
        QList<TCompareValue> values;
        do {
            // Every IN item must be a constant, and each is fitted to the left operand's kind.
            // Field names are not accepted in the list.
            TFilterOperand item = ParseConstant();
            FitConstant(item, left);
            values.append(item.constant);
        } while (TakeSymbol(u","));
        if (!TakeSymbol(u")"))
            Expected(QStringLiteral("右括号"));
        return MakeInNode(std::move(left), std::move(values), negated);
    }

    TFilterOperand ParseOperand() {
        const TFilterToken& token = Peek();
        // TRUE and FALSE are read as constants, never looked up as fields. Every other name must
        // resolve through the lookup, or compilation fails.
        if (token.kind != TFilterToken::Name || IsConstantWord(token))
            return ParseConstant();
        Take();
        const std::optional<TFilterExpr::TField> field = lookup_(token.text);
        if (!field)
            Fail(QStringLiteral("字段名称 %1 不存在.").arg(token.text));
        TFilterOperand operand;
        operand.field = field->index;
        operand.type = field->type;
        // The resolved name is kept so that FitConstant's error can name the field.
        fieldNames_.insert(field->index, field->name);
        return operand;
    }

    static bool IsConstantWord(const TFilterToken& token) {
        return token.IsKeyword(u"true") || token.IsKeyword(u"false");
    }

    TFilterOperand ParseConstant() {
        TFilterOperand operand;
        const TFilterToken& token = Peek();
        const bool signedNumber =
            (token.IsSymbol(u"-") || token.IsSymbol(u"+")) && Peek(1).kind == TFilterToken::Number;
        if (token.kind == TFilterToken::String)
            operand.constant = TCompareValue::OfText(token.text);
        else if (IsConstantWord(token))
            operand.constant = TCompareValue::Of(token.IsKeyword(u"true"));
        else if (token.kind == TFilterToken::Number)
            operand.constant = *TCompareValue::NumberFromText(token.text);
        else if (signedNumber)
            operand.constant = *TCompareValue::NumberFromText(token.text + Peek(1).text);
        else
            Expected(QStringLiteral("字段名或常量"));
        // Moves past the sign and the number together, or past the single constant token.
        pos_ += signedNumber ? 2 : 1;
        return operand;
    }

    // A constant set against a field is read as the field's kind, once, here.
    void FitConstant(TFilterOperand& constant, const TFilterOperand& field) const {
        // A number against a text field stays a number: the field's text is read as one per row,
        // so '012' equals 12 as it would in the database.
        const TCompareValue::Kind kind = KindOfField(field.type);
        if (constant.field >= 0 || field.field < 0 || kind == TCompareValue::Text)
            return;
        const std::optional<TCompareValue> fitted = constant.constant.As(kind);
        // An empty result means the constant cannot be read as the field's kind. Compilation then
        // fails, naming the constant and the field.
        if (!fitted)
            Fail(QStringLiteral("'%1' 不能与字段 %2 比较.")
                     .arg(constant.constant.AsText(), fieldNames_.value(field.field)));
        constant.constant = *fitted;
    }

    QList<TFilterToken> tokens_;
    // The lookup is held by reference. That holds only because the parser lives inside Compile,
    // while the caller's lookup is still alive.
    const TFilterExpr::TFieldLookup& lookup_;
    QHash<int, QString> fieldNames_;
    int pos_ = 0;
};

} // namespace

TFilterExpr TFilterExpr::Compile(const QString& text, const TFieldLookup& lookup) {
    TFilterExpr expr;
    try {
        expr.root_ = TFilterParser(text, lookup).Run();
    } catch (const EQnError& e) {
        throw EQnError(QStringLiteral("过滤条件 [%1] 有误: %2").arg(text.trimmed(), e.Message()));
    }
    return expr;
}
