/*
 * Splits a filter text into tokens for the filter compiler. A TFilterLexer walks the text once
 * with a single cursor, skipping blanks before each token and choosing a reader by the token's
 * first character: name, number, quoted text or symbol. Each reader moves pos_ past what it
 * consumed and stamps the token with the 1-based position of its first character. The lexer keeps
 * only a reference to the text, so TokenizeFilter builds one for a single call and drops it at
 * once.
 */
#include "package/data/filterlexer.h"

#include "package/core/qnerror.h"

namespace {

class TFilterLexer {
public:
    explicit TFilterLexer(const QString& text) : text_(text) {}

    QList<TFilterToken> Run() {
        QList<TFilterToken> tokens;
        // Blanks are skipped before every test, so trailing blanks add no token and an empty or
        // all-blank text yields only End.
        for (SkipBlanks(); pos_ < text_.size(); SkipBlanks())
            tokens.append(Next());
        // End sits one past the last character: "a = 1" has 5 characters, so End is at position 6,
        // a place for errors about a missing word.
        tokens.append({TFilterToken::End, {}, int(text_.size()) + 1});
        return tokens;
    }

private:
    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }

    // Lookahead past the end reads as a null QChar, which equals no quote and is no digit.
    QChar At(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }
    static bool IsNameStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    TFilterToken Next() {
        const QChar c = text_[pos_];
        if (IsNameStart(c))
            return BareName();
        // ".5" starts a number, but a lone "." falls through to SymbolToken, which raises because
        // "." is not a symbol.
        if (IsDigit(c) || (c == u'.' && IsDigit(At(pos_ + 1))))
            return NumberLiteral();
        if (c == u'\'')
            return Quoted(u'\'', TFilterToken::String);
        if (c == u'"')
            return Quoted(u'"', TFilterToken::Name);
        if (c == u'[')
            return Quoted(u']', TFilterToken::Name);
        return SymbolToken();
    }

    TFilterToken BareName() {
        const qsizetype start = pos_;
        // A name starts with a letter or underscore and may go on with digits, so "a1_b" is one
        // name while "1a" reads as the number 1 and then the name a.
        while (pos_ < text_.size() && (IsNameStart(text_[pos_]) || text_[pos_].isDigit()))
            ++pos_;
        return {TFilterToken::Name, text_.mid(start, pos_ - start), int(start) + 1};
    }

    TFilterToken NumberLiteral() {
        const qsizetype start = pos_;
        bool point = false;
        // Only the first point joins the number: "1.2.3" gives "1.2", and the next read sees ".3"
        // as a second number. A sign is never part of a number; "-" comes as a symbol.
        while (pos_ < text_.size() && (IsDigit(text_[pos_]) || (text_[pos_] == u'.' && !point))) {
            point = point || text_[pos_] == u'.';
            ++pos_;
        }
        return {TFilterToken::Number, text_.mid(start, pos_ - start), int(start) + 1};
    }

    // A literal or name up to its closing character; a doubled closing character stands for one.
    TFilterToken Quoted(QChar close, TFilterToken::Kind kind) {
        // start keeps the opening character's place for the token and the error; value holds
        // neither delimiter.
        const qsizetype start = pos_++;
        QString value;
        for (; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] != close) {
                value += text_[pos_];
            } else if (At(pos_ + 1) == close) {
                value += close;
                ++pos_;
            } else {
                ++pos_;
                // Bracketed and double-quoted names are marked quoted, so IsKeyword never takes
                // them for keywords; string literals stay unmarked.
                return {kind, value, int(start) + 1, kind == TFilterToken::Name};
            }
        }
        // Reached only when the text ends before the closing character; the error names the
        // opening character and its position.
        throw EQnError(QStringLiteral("第 %1 个字符开始的 %2 没有结束.").arg(start + 1).arg(text_[start]));
    }

    TFilterToken SymbolToken() {
        // Two-character symbols come before their one-character prefixes, so "<=" is not read as
        // "<" followed by "=".
        static const QStringList symbols = {"<>", "<=", ">=", "!=", "=", "<", ">", "(", ")", ",", "+", "-"};
        for (const QString& symbol : symbols) {
            if (QStringView(text_).mid(pos_).startsWith(symbol)) {
                const qsizetype start = pos_;
                pos_ += symbol.size();
                return {TFilterToken::Symbol, symbol, int(start) + 1};
            }
        }
        throw EQnError(QStringLiteral("第 %1 个字符 '%2' 无法识别.").arg(pos_ + 1).arg(text_[pos_]));
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

} // namespace

QList<TFilterToken> TokenizeFilter(const QString& text) {
    return TFilterLexer(text).Run();
}
