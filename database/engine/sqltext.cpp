/*
 * Treats statement text as a run of pieces: code, quoted literals, quoted names and comments.
 * Split makes the pieces and Join puts them back unchanged. Parameter search, translation of T-SQL
 * idioms, name gathering and the single-query check work only on code pieces. A ":" or "isnull("
 * inside a string or comment is therefore left alone.
 */
#include "database/engine/sqltext.h"

#include <QRegularExpression>

namespace qndb::sqltext {

namespace {
bool IsNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Reads up to and including the closing quote; a doubled quote stays inside.
int EndOfQuoted(const QString& s, int start, QChar close) {
    // Doubling escapes only quotes: "'it''s'" is one literal, while a bracketed name ends at its
    // first "]".
    int i = start + 1;
    while (i < s.size()) {
        if (s[i] == close) {
            if (close != u']' && i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed quote runs to the end of the text.
    return int(s.size());
}

template <class F> QString MapCode(const QString& sql, F&& f) {
    QList<Piece> pieces = Split(sql);
    for (Piece& p : pieces)
        if (p.kind == Piece::Code)
            p.text = f(p.text);
    return Join(pieces);
}

struct ParamRef {
    int start;
    int length;
    QString name;
};

QList<ParamRef> FindParams(const QString& code) {
    QList<ParamRef> found;
    for (int i = 0; i < code.size(); ++i) {
        if (code[i] != u':')
            continue;
        // "x::int" is a cast, and both colons are skipped.
        if (i + 1 < code.size() && code[i + 1] == u':') { // a cast
            ++i;
            continue;
        }
        // A colon after a name character or another colon starts no parameter, so "10:30" and
        // "a:b" are left as code.
        if (i > 0 && (IsNameChar(code[i - 1]) || code[i - 1] == u':'))
            continue;
        if (i + 1 >= code.size() || !IsNameStart(code[i + 1]))
            continue;
        int j = i + 1;
        while (j < code.size() && IsNameChar(code[j]))
            ++j;
        // The start and length span the colon but the name does not: ":Id)" at 0 gives start 0,
        // length 3 and name "Id".
        found.append({i, j - i, code.mid(i + 1, j - i - 1)});
        i = j - 1;
    }
    return found;
}
} // namespace

namespace {
// What is left of a comment: nothing of a line comment (its line break stays), a blank of a block.
QString CommentLeft(const QString& comment) {
    // A line comment leaves nothing, since its newline lies outside the piece. A block comment
    // becomes one blank so the tokens on either side stay apart.
    return comment.startsWith(u'/') ? QStringLiteral(" ") : QString();
}
} // namespace

QString WithoutComments(const QString& sql) {
    QList<Piece> pieces = Split(sql);
    for (Piece& p : pieces)
        if (p.kind == Piece::Comment)
            p.text = CommentLeft(p.text);
    return Join(pieces);
}

QList<Piece> Split(const QString& sql) {
    QList<Piece> pieces;
    QString code;
    auto flush = [&] {
        if (!code.isEmpty())
            pieces.append({Piece::Code, code});
        code.clear();
    };
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql[i];
        int end = -1;
        Piece::Kind kind = Piece::Code;
        if (c == u'\'') {
            end = EndOfQuoted(sql, i, u'\'');
            kind = Piece::Literal;
        } else if (c == u'"') {
            end = EndOfQuoted(sql, i, u'"');
            kind = Piece::QuotedName;
        } else if (c == u'[') {
            end = EndOfQuoted(sql, i, u']');
            kind = Piece::QuotedName;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment ends before its newline, which stays in the following code.
            end = int(sql.indexOf(u'\n', i));
            end = end < 0 ? n : end;
            kind = Piece::Comment;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            // An unclosed block comment runs to the end of the text.
            end = end < 0 ? n : end + 2;
            kind = Piece::Comment;
        }
        // Ordinary characters collect into the current code run.
        if (end < 0) {
            code += c;
            ++i;
            continue;
        }
        flush();
        pieces.append({kind, sql.mid(i, end - i)});
        i = end;
    }
    flush();
    return pieces;
}

QString Join(const QList<Piece>& pieces) {
    QString out;
    for (const Piece& p : pieces)
        out += p.text;
    return out;
}

// Repeated names are kept, in order of appearance.
QStringList ParameterNames(const QString& sql) {
    QStringList names;
    for (const Piece& p : Split(sql))
        if (p.kind == Piece::Code)
            for (const ParamRef& ref : FindParams(p.text))
                names.append(ref.name);
    return names;
}

QString WithPositionalParameters(const QString& sql) {
    return MapCode(sql, [](const QString& code) {
        QString out = code;
        const QList<ParamRef> refs = FindParams(code);
        // Replacing from the last reference back keeps the earlier start positions valid as the
        // text shrinks.
        for (auto it = refs.rbegin(); it != refs.rend(); ++it)
            out.replace(it->start, it->length, QStringLiteral("?"));
        return out;
    });
}

bool UsesReplica(const QString& sql) {
    // A plain substring test, so the marker counts in code, literals and comments alike.
    return sql.contains(QStringLiteral("--UseSlave"));
}

QString Translate(const QString& sql, Backend backend) {
    // These match whole words, ignoring case. "isnull(" becomes "COALESCE(", and "getdate()"
    // becomes the backend's local time with milliseconds. A "dbo." prefix is removed before a name
    // or at the end of a piece.
    static const QRegularExpression isnull(QStringLiteral("\\bisnull\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression getdate(QStringLiteral("\\bgetdate\\s*\\(\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dbo(QStringLiteral("\\bdbo\\.\\s*$|\\bdbo\\.(?=\\w)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString now = backend == Backend::PostgreSQL
                            ? QStringLiteral("LOCALTIMESTAMP(3)")
                            : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')");
    QList<Piece> pieces = Split(sql);
    for (int i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        // Brackets are stripped and the name becomes code: "[T]" turns into "T".
        if (p.kind == Piece::QuotedName && p.text.startsWith(u'[')) {
            p.kind = Piece::Code;
            p.text = p.text.mid(1, p.text.size() - 2);
        }
    }
    // Bracketed names are code now; join neighbouring code so idioms split by them are whole again.
    QList<Piece> merged;
    // "dbo.[T]" splits into "dbo." and "[T]". After stripping and joining it reads "dbo.T", which
    // the dbo pattern then removes.
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Code && !merged.isEmpty() && merged.last().kind == Piece::Code)
            merged.last().text += p.text;
        else
            merged.append(p);
    }
    for (Piece& p : merged) {
        // Comments are emptied during the same pass.
        if (p.kind == Piece::Comment)
            p.text = CommentLeft(p.text);
        if (p.kind != Piece::Code)
            continue;
        p.text.replace(isnull, QStringLiteral("COALESCE("));
        p.text.replace(getdate, now);
        p.text.replace(dbo, QString());
    }
    return Join(merged);
}

// Maps each lower-cased identifier found in code and bracketed names to its spelling as written;
// the last spelling seen wins. Words inside literals and double-quoted names are skipped.
QHash<QString, QString> NamesAsWritten(const QString& sql) {
    QHash<QString, QString> names;
    for (const Piece& p : Split(sql)) {
        if (p.kind != Piece::Code && !(p.kind == Piece::QuotedName && p.text.startsWith(u'[')))
            continue;
        const QString& code = p.text;
        for (int i = 0; i < code.size();) {
            if (!IsNameStart(code[i])) {
                ++i;
                continue;
            }
            int j = i;
            while (j < code.size() && IsNameChar(code[j]))
                ++j;
            const QString name = code.mid(i, j - i);
            names.insert(name.toLower(), name);
            i = j;
        }
    }
    return names;
}

bool IsPlainIdentifier(const QString& name) {
    // At most 128 characters of ASCII letters, digits and underscores, not starting with a digit.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    return plain.match(name).hasMatch();
}

bool IsSingleQuery(const QString& sql) {
    QString code;
    for (const Piece& piece : Split(sql)) {
        // Any ";" in code counts as more than one statement, even a trailing one.
        if (piece.kind == Piece::Code && piece.text.contains(u';'))
            return false;
        // Literals and quoted names become " x " and comments vanish, so a leading comment cannot
        // hide the SELECT or WITH.
        if (piece.kind != Piece::Comment)
            code += piece.kind == Piece::Code ? piece.text : QStringLiteral(" x ");
    }
    static const QRegularExpression head(QStringLiteral(R"(^\s*(SELECT|WITH)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return head.match(code).hasMatch();
}

} // namespace qndb::sqltext
