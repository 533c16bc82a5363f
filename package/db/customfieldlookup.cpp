/*
 * Rewrites a stored look-up statement so that the typed text is bound, never spliced in.
 * qndb::sqltext splits the statement into pieces. Markers are replaced only in code and string
 * literals; every other piece is copied unchanged. The result must again be a single query. Values
 * gets one copy of the text for each placeholder, in the order the markers occur.
 */
#include "package/db/customfieldlookup.h"

#include "database/engine/sqltext.h"
#include "package/core/qnerror.h"

namespace {

using qndb::sqltext::Piece;

// The text with "%%" as "%" and each "%s" cut out: the pieces between the markers.
QStringList Unformatted(const QString& text) {
    // The list starts with one piece, so n markers give n+1 pieces: "a%sb%%" gives "a" and "b%".
    QStringList pieces{QString()};
    for (int i = 0; i < text.size(); ++i) {
        // A "%" followed by anything else, or standing at the end, is kept as it is.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] == u'%' && next == u'%') {
            pieces.last() += u'%';
            ++i;
        } else if (text[i] == u'%' && next == u's') {
            pieces.append(QString());
            ++i;
        } else {
            pieces.last() += text[i];
        }
    }
    return pieces;
}

// A literal holding markers as the concatenation of its pieces and the placeholders.
QString LiteralWithPlaceholders(const QStringList& pieces) {
    QStringList parts;
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            parts.append(QStringLiteral("CAST(? AS TEXT)"));
        if (!pieces[i].isEmpty())
            parts.append(u'\'' + pieces[i] + u'\'');
    }
    return u'(' + parts.join(QStringLiteral(" || ")) + u')';
}

} // namespace

TCustomFieldLookup BuildCustomFieldLookup(const QString& searchSql, const QString& text) {
    const QString refusal = QStringLiteral("检索语句只能是一条查询语句.");
    if (!qndb::sqltext::IsSingleQuery(searchSql))
        throw EQnError(refusal);
    TCustomFieldLookup lookup;
    for (const Piece& piece : qndb::sqltext::Split(searchSql)) {
        // Comments are copied unchanged, so a "%s" inside one binds nothing.
        if (piece.kind == Piece::Comment) {
            lookup.Sql += piece.text;
            continue;
        }
        if (piece.kind != Piece::Code && piece.kind != Piece::Literal) {
            lookup.Sql += piece.text;
            continue;
        }
        // A literal's pieces lie inside its quotes.
        const bool literal = piece.kind == Piece::Literal;
        const QStringList pieces =
            Unformatted(literal ? piece.text.mid(1, piece.text.size() - 2) : piece.text);
        for (int i = 1; i < pieces.size(); ++i)
            lookup.Values.append(text);
        if (!literal)
            lookup.Sql += pieces.join(u'?');
        else if (pieces.size() == 1)
            lookup.Sql += u'\'' + pieces.first() + u'\'';
        else
            lookup.Sql += LiteralWithPlaceholders(pieces);
    }
    // The rewritten text is checked as well as the stored one, and either failing gives the same
    // refusal.
    if (!qndb::sqltext::IsSingleQuery(lookup.Sql))
        throw EQnError(refusal);
    return lookup;
}
