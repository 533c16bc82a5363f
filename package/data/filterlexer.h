#pragma once
// The words of a filter text: names (bare, [bracketed] or "quoted"), 'string' literals with inner
// quotes doubled, plain decimal numbers and the symbols = <> != < > <= >= ( ) , + -.
// Keywords (and, or, not, like, is, null, in, true, false) arrive as bare names.

#include <QList>
#include <QString>

struct TFilterToken {
    enum Kind { End, Name, String, Number, Symbol };
    Kind kind = End;
    QString text;
    int position = 0;    // 1-based character position in the filter text
    bool quoted = false; // a bracketed or quoted name, never a keyword

    bool IsSymbol(QStringView symbol) const { return kind == Symbol && text == symbol; }
    bool IsKeyword(QStringView word) const {
        return kind == Name && !quoted && text.compare(word, Qt::CaseInsensitive) == 0;
    }
};

// Raises EQnError with the place of an unknown character or an unterminated literal; the last
// token is always End.
QList<TFilterToken> TokenizeFilter(const QString& text);
