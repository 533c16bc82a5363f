#pragma once
// Identifiers from the database's allocation procedures, and the text services the windows
// share: input codes of names, amounts in words, splitting delimited texts.

#include "common/money.h"
#include "database/engine/query.h"

#include <QStringList>

class TCommonUtil {
public:
    // Both run on the caller's query (its connection, its transaction) and leave it closed.
    int CoreNewId(qndb::Query& query, const QString& objectName, const QString& colName);
    // The next value of the sequence kept for the table and column; a new sequence continues
    // after the highest value already in the column. A table or column the database does not
    // have is refused before anything is written.
    int NextSequenceValue(qndb::Query& query, const QString& objectName, const QString& colName);

    // Kind 1: pinyin initials (ABBRP), kind 2: wubi codes (ABBRW).
    void InputCode(const QString& text, int kind, QString& code, bool flag);
    void AmountInWords(int kind, QString& text, qn::Money amount);
    static void SplitText(const QString& text, QChar delimiter, QStringList& parts);

private:
    int SequenceValue(qndb::Query& query, const QString& objectName, const QString& colName);
};

// The one instance, alive while the library is loaded.
TCommonUtil& CommonUtil();
