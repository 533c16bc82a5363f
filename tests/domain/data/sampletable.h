#pragma once
// A small table of patients for the data tests: an integer key, texts, a money column, a date-time.

#include "package/data/memtable.h"

#include <QDateTime>

inline QVariant Yuan(const char* text) {
    return QVariant::fromValue(*qn::Money::Parse(QString::fromUtf8(text)));
}

// VAA01 integer, VAA05 name, VAE44 status, AMOUNT money, ADATE date-time; rows 1 to 4.
inline void LoadSample(TMemTable& table) {
    table.LoadFrom(
        {{"VAA01", ftInteger},
         {"VAA05", ftString, 32},
         {"VAE44", ftSmallint},
         {"AMOUNT", ftCurrency},
         {"ADATE", ftDateTime}},
        {{1, QStringLiteral("张三"), 1, Yuan("12.5"), QDateTime(QDate(2024, 1, 2), QTime(8, 0))},
         {2, QStringLiteral("李四"), 3, Yuan("100"), QVariant()},
         {3, QStringLiteral("王五"), 5, Yuan("0.0001"), QDateTime(QDate(2024, 3, 5), QTime(12, 0))},
         {4, QStringLiteral("赵六"), 4, Yuan("-3"), QVariant()}});
}

// The keys of the rows the table shows, in order; the cursor is left where it was.
inline QList<int> ShownKeys(const TMemTable& table) {
    QList<int> keys;
    for (int r = 0; r < table.RowCount(); ++r)
        keys.append(table.RowValue(r, 0).toInt());
    return keys;
}
