/*
 * Reads the small command language the package sends in place of direct procedure calls. A Lexer
 * makes tokens on demand, and the Parser pulls them into a deque only as far as it looks.
 * Batch::Parse can therefore decide from the first two tokens whether the text is a batch, leaving
 * plain SQL unread. ParseBatch reads semicolon-separated Declare, Set, Exec, Select-of-variables
 * and rollback statements, and throws EDbError on anything else. IsRollbackStatement and
 * ParseFunctionCall reuse the same parser but turn its errors into a plain no.
 */
#include "database/engine/batch.h"

#include "database/engine/dberror.h"

#include <deque>

namespace qndb {

namespace {

// One lexical unit; position is its offset in the text and appears in error messages.
struct Token {
    enum Kind { Word, Variable, Parameter, Number, String, Punct, End };
    Kind kind = End;
    QString text; // words and names as written; strings without their quotes
    int position = 0;

    // A bracketed name also lexes as a Word, so [select] passes this keyword test just as select
    // does.
    bool Is(const char* word) const {
        return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsPunct(char c) const { return kind == Punct && text.size() == 1 && text[0] == QLatin1Char(c); }
};

// "#" and "$" count as name characters, so names containing them read as one word.
bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$';
}

class Lexer {
public:
    explicit Lexer(const QString& text) : s_(text) {}

    // The next token; End again and again once the text is read.
    Token Next() {
        SkipBlanksAndComments();
        Token t;
        t.position = i_;
        if (i_ >= s_.size())
            return t;
        const QChar c = s_[i_];
        // A leading N before a quote is dropped, and the string is read as a plain quoted one;
        // this test must come before the name case, or N would become a word.
        if (c == u'\'' || ((c == u'N' || c == u'n') && Peek(1) == u'\'')) {
            if (c != u'\'')
                ++i_;
            t.kind = Token::String;
            t.text = ReadQuoted(u'\'');
        } else if (c == u'[') {
            t.kind = Token::Word;
            t.text = ReadQuoted(u']');
        } else if (c == u'@') {
            const int start = i_;
            while (i_ < s_.size() && s_[i_] == u'@')
                ++i_;
            const QString name = ReadName();
            // The count of "@" signs decides: "@Id" has one and gives variable "Id"; "@@TRANCOUNT"
            // has two and gives the word "@@TRANCOUNT" with its signs.
            if (i_ - start - name.size() == 1) {
                t.kind = Token::Variable;
                t.text = name;
            } else {
                t.kind = Token::Word; // @@TRANCOUNT
                t.text = s_.mid(start, i_ - start);
            }
        } else if (c == u':' && (Peek(1).isLetter() || Peek(1) == u'_')) {
            ++i_;
            t.kind = Token::Parameter;
            t.text = ReadName();
        } else if (c.isDigit() || (c == u'.' && Peek(1).isDigit())) {
            t.kind = Token::Number;
            t.text = ReadNumber();
        } else if (IsNameChar(c)) {
            t.kind = Token::Word;
            t.text = ReadName();
        } else {
            t.kind = Token::Punct;
            t.text = QString(c);
            ++i_;
        }
        return t;
    }

private:
    // Past the end this yields a null QChar, which fails every character test the callers make.
    QChar Peek(int ahead) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : QChar(); }

    void SkipBlanksAndComments() {
        while (i_ < s_.size()) {
            if (s_[i_].isSpace()) {
                ++i_;
            } else if (s_[i_] == u'-' && Peek(1) == u'-') {
                const int end = int(s_.indexOf(u'\n', i_));
                i_ = end < 0 ? int(s_.size()) : end + 1;
            } else if (s_[i_] == u'/' && Peek(1) == u'*') {
                const int end = int(s_.indexOf(QStringLiteral("*/"), i_ + 2));
                i_ = end < 0 ? int(s_.size()) : end + 2;
            } else {
                return;
            }
        }
    }

    QString ReadName() {
        const int start = i_;
        while (i_ < s_.size() && IsNameChar(s_[i_]))
            ++i_;
        return s_.mid(start, i_ - start);
    }

    QString ReadNumber() {
        const int start = i_;
        // Digits and points are taken alike, so "1.2.3" becomes one number token.
        while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.'))
            ++i_;
        // An exponent is taken only when a digit follows the e or its sign, so "1e" stays "1", and
        // the e starts the next token.
        if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E') &&
            (Peek(1).isDigit() || ((Peek(1) == u'+' || Peek(1) == u'-') && Peek(2).isDigit()))) {
            i_ += 2;
            while (i_ < s_.size() && s_[i_].isDigit())
                ++i_;
        }
        return s_.mid(start, i_ - start);
    }

    QString ReadQuoted(QChar close) {
        QString text;
        ++i_; // the opening quote
        while (i_ < s_.size()) {
            if (s_[i_] == close) {
                // Inside a string, two quotes stand for one ('it''s' gives it's); a bracketed name
                // ends at the first "]" with no doubling.
                if (close == u'\'' && Peek(1) == close) {
                    text += close;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return text;
            }
            text += s_[i_++];
        }
        // The message carries the whole statement text when the closing quote or bracket never
        // comes.
        throw EDbError(QStringLiteral("语句中的引号没有结束: %1").arg(s_));
    }

    // A reference: the caller's text must outlive the lexer, and Parser passes its own reference
    // on.
    const QString& s_;
    int i_ = 0;
};

class Parser {
public:
    // Tokens are read as far as the parser looks: a plain statement is told from a batch by its
    // first words, without reading the rest of it.
    explicit Parser(const QString& text) : text_(text), lexer_(text) {}

    // Lexes lazily up to token i; past the end each call appends another End token. A deque keeps
    // references to earlier tokens valid while it grows at the back.
    const Token& At(int i) const {
        while (int(t_.size()) <= i)
            t_.push_back(lexer_.Next());
        return t_[i];
    }

    // Stray semicolons before, between and after statements are skipped.
    Batch ParseBatch() {
        Batch batch;
        while (true) {
            while (Cur().IsPunct(';'))
                ++p_;
            if (Cur().kind == Token::End)
                return batch;
            batch.statements.append(Statement());
        }
    }

    // Accepts only "select [dbo.]name(args) [[as] alias]", optionally followed by semicolons, with
    // nothing after; any other shape gives no value rather than an error. Example: "SELECT
    // dbo.[GetCreditLimit](0, 1500)" gives name GetCreditLimit and two numeric arguments.
    std::optional<FunctionCall> ParseCall() {
        if (!Cur().Is("select"))
            return std::nullopt;
        ++p_;
        if (Cur().kind != Token::Word)
            return std::nullopt;
        FunctionCall call;
        call.name = Take().text;
        // Only the dbo prefix is dropped; another schema name is taken as the function name and
        // then fails at the ".".
        if (call.name.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 && Cur().IsPunct('.')) {
            ++p_;
            if (Cur().kind != Token::Word)
                return std::nullopt;
            call.name = Take().text;
        }
        if (!Cur().IsPunct('('))
            return std::nullopt;
        ++p_;
        if (!Cur().IsPunct(')')) {
            while (true) {
                std::optional<BatchArg> arg = TryValue();
                if (!arg)
                    return std::nullopt;
                // Arguments are what TryValue reads: parameters, variables, numbers with an
                // optional sign, strings and null.
                call.args.append(*arg);
                if (!Cur().IsPunct(','))
                    break;
                ++p_;
            }
        }
        if (!Cur().IsPunct(')'))
            return std::nullopt;
        ++p_;
        if (Cur().Is("as"))
            ++p_;
        if (Cur().kind == Token::Word)
            call.alias = Take().text;
        while (Cur().IsPunct(';'))
            ++p_;
        if (Cur().kind != Token::End)
            return std::nullopt;
        return call;
    }

    const Token& Cur() const { return At(p_); }

private:
    const Token& Take() { return At(p_++); }

    // The message names the expected item, the offset of the current token and the full text.
    [[noreturn]] void Fail(const QString& what) const {
        throw EDbError(
            QStringLiteral("无法识别的批处理语句(%1, 位置%2): %3").arg(what).arg(Cur().position).arg(text_));
    }

    const Token& Expect(Token::Kind kind, const QString& what) {
        if (Cur().kind != kind)
            Fail(what);
        return Take();
    }

    // The statement is chosen by its first keyword; any other start is an error, so a batch cannot
    // mix in plain SQL.
    BatchStatement Statement() {
        if (Cur().Is("declare"))
            return Declare();
        if (Cur().Is("set"))
            return Set();
        if (Cur().Is("exec") || Cur().Is("execute"))
            return Exec();
        if (Cur().Is("select"))
            return SelectVariables();
        // An IF is read only in the rollback form.
        if (Cur().Is("if"))
            return Rollback();
        Fail(QStringLiteral("未知语句"));
    }

    // Only the names are kept; the type word and any size in parentheses are skipped. "Declare @a
    // int, @b numeric(18, 6)" gives variables a and b.
    BatchStatement Declare() {
        ++p_;
        BatchStatement s;
        s.kind = BatchStatement::Declare;
        while (true) {
            s.variables.append(Expect(Token::Variable, QStringLiteral("变量")).text);
            if (Cur().Is("as"))
                ++p_;
            Expect(Token::Word, QStringLiteral("类型"));
            if (Cur().IsPunct('(')) { // varchar(20), numeric(18, 6)
                // Skips to the closing parenthesis; if there is none, Expect fails at End.
                while (Cur().kind != Token::End && !Cur().IsPunct(')'))
                    ++p_;
                Expect(Token::Punct, QStringLiteral(")"));
            }
            if (!Cur().IsPunct(','))
                return s;
            ++p_;
        }
    }

    BatchStatement Set() {
        ++p_;
        BatchStatement s;
        s.kind = BatchStatement::Set;
        s.variables.append(Expect(Token::Variable, QStringLiteral("变量")).text);
        if (!Cur().IsPunct('='))
            Fail(QStringLiteral("="));
        ++p_;
        std::optional<BatchArg> value = TryValue();
        if (!value)
            Fail(QStringLiteral("值"));
        s.args.append(*value);
        return s;
    }

    // The last name after any dots is kept, so dbo.Proc and [dbo].[Proc] both give Proc.
    BatchStatement Exec() {
        ++p_;
        BatchStatement s;
        s.kind = BatchStatement::Exec;
        s.procedure = Expect(Token::Word, QStringLiteral("过程名")).text;
        while (Cur().IsPunct('.')) { // dbo.Name
            ++p_;
            s.procedure = Expect(Token::Word, QStringLiteral("过程名")).text;
        }
        // A call with no arguments at all ("Exec Proc") is accepted, but a comma must be followed
        // by an argument.
        std::optional<BatchArg> arg = TryValue();
        while (arg) {
            // out or output marks the argument just read; a literal cannot receive a value, so
            // that is refused.
            if (Cur().Is("out") || Cur().Is("output")) {
                if (arg->kind == BatchArg::Literal)
                    Fail(QStringLiteral("常量不能作输出参数"));
                arg->output = true;
                ++p_;
            }
            s.args.append(*arg);
            if (!Cur().IsPunct(','))
                break;
            ++p_;
            arg = TryValue();
            if (!arg)
                Fail(QStringLiteral("参数"));
        }
        return s;
    }

    // Each item is a variable with an optional alias; without one, the column takes the variable's
    // name. "Select @Id As VAA01, @x" gives aliases VAA01 and x.
    BatchStatement SelectVariables() {
        ++p_;
        BatchStatement s;
        s.kind = BatchStatement::SelectVariables;
        while (true) {
            const QString variable = Expect(Token::Variable, QStringLiteral("变量")).text;
            if (Cur().Is("as"))
                ++p_;
            QString alias = variable;
            // A keyword that starts a statement is not taken as an alias, so "Select @Id Exec P"
            // ends the select, and Exec is read as the next statement.
            if (Cur().kind == Token::Word && !IsStatementStart(Cur()))
                alias = Take().text;
            s.variables.append(variable);
            s.aliases.append(alias);
            if (!Cur().IsPunct(','))
                return s;
            ++p_;
        }
    }

    // Accepts only IF @@TRANCOUNT > 0 ROLLBACK TRAN or TRANSACTION; the lexer has already made
    // @@TRANCOUNT one word.
    BatchStatement Rollback() {
        ++p_;
        auto word = [&](const char* w) {
            if (!Cur().Is(w))
                Fail(QString::fromLatin1(w));
            ++p_;
        };
        word("@@TRANCOUNT");
        if (!Cur().IsPunct('>'))
            Fail(QStringLiteral(">"));
        ++p_;
        // The number must be written exactly as "0"; "00" is refused.
        if (Cur().kind != Token::Number || Cur().text != u"0")
            Fail(QStringLiteral("0"));
        ++p_;
        word("ROLLBACK");
        if (Cur().Is("tran") || Cur().Is("transaction"))
            ++p_;
        else
            Fail(QStringLiteral("TRAN"));
        BatchStatement s;
        s.kind = BatchStatement::RollbackTransaction;
        return s;
    }

    static bool IsStatementStart(const Token& t) {
        return t.Is("declare") || t.Is("set") || t.Is("exec") || t.Is("execute") || t.Is("select") ||
               t.Is("if");
    }

    // Reads one argument and advances p_ only when it succeeds, so callers can test for a value
    // without losing the token. A sign right before a number is folded into its text: "- 5" gives
    // the literal "-5", and "+" is dropped.
    std::optional<BatchArg> TryValue() {
        BatchArg arg;
        const Token& t = Cur();
        switch (t.kind) {
        case Token::Parameter:
            arg.kind = BatchArg::Parameter;
            arg.name = t.text;
            break;
        case Token::Variable:
            arg.kind = BatchArg::Variable;
            arg.name = t.text;
            break;
        case Token::Number:
            arg.numeric = true;
            arg.value = t.text;
            break;
        case Token::String:
            arg.value = t.text;
            break;
        case Token::Word:
            if (!t.Is("null"))
                return std::nullopt;
            // NULL becomes an invalid QVariant, with numeric left false.
            arg.value = QVariant();
            break;
        case Token::Punct:
            if ((t.IsPunct('-') || t.IsPunct('+')) && At(p_ + 1).kind == Token::Number) {
                ++p_;
                arg.numeric = true;
                // t still refers to the sign token after ++p_, since the deque never moves its
                // elements; the ++p_ below then consumes the number.
                arg.value = (t.IsPunct('-') ? QStringLiteral("-") : QString()) + Cur().text;
                break;
            }
            return std::nullopt;
        case Token::End:
            return std::nullopt;
        }
        ++p_;
        return arg;
    }

    const QString& text_;
    mutable Lexer lexer_;
    mutable std::deque<Token> t_; // a deque: tokens handed out stay where they are
    int p_ = 0;
};

// Decides from two tokens. SET is a batch only when a variable follows, so "SET NOCOUNT ON" stays
// plain SQL. IF counts only before @@TRANCOUNT, and a leading SELECT is never a batch here.
bool StartsBatch(const Token& first, const Token& second) {
    if (first.Is("declare") || first.Is("exec") || first.Is("execute"))
        return true;
    if (first.Is("set"))
        return second.kind == Token::Variable;
    if (first.Is("if"))
        return second.Is("@@TRANCOUNT");
    return false;
}

} // namespace

// Text not recognised as a batch returns no value after at most two tokens; errors inside a
// recognised batch propagate as EDbError.
std::optional<Batch> Batch::Parse(const QString& text) {
    Parser parser(text);
    if (!StartsBatch(parser.At(0), parser.At(1)))
        return std::nullopt;
    return parser.ParseBatch();
}

// True once any SelectVariables statement is found.
bool Batch::ReturnsRows() const {
    for (const BatchStatement& s : statements)
        if (s.kind == BatchStatement::SelectVariables)
            return true;
    return false;
}

// A parse error counts as not a rollback, and so does a rollback followed by another statement.
bool IsRollbackStatement(const QString& text) {
    try {
        const std::optional<Batch> batch = Batch::Parse(text);
        return batch && batch->statements.size() == 1 &&
               batch->statements[0].kind == BatchStatement::RollbackTransaction;
    } catch (const EDbError&) {
        return false;
    }
}

// A lexing error, such as an unclosed quote, also gives no value.
std::optional<FunctionCall> ParseFunctionCall(const QString& text) {
    try {
        return Parser(text).ParseCall();
    } catch (const EDbError&) {
        return std::nullopt;
    }
}

} // namespace qndb
