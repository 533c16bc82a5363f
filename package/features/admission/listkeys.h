#pragma once
// The keys of a fixed-list row in the registration window: "0" to "9" choose items 0 to 9, the
// letters choose the item numbered by their position after "A" plus 9 ("A" 9, "B" 10, "C" 11;
// capitals up to "P", small letters up to "n"); the item must exist. The hint shows each item
// with its key.

#include <QString>
#include <QStringList>

// The item the typed character chooses among count items; -1 for any other key (swallowed).
int ListKeyIndex(QChar typed, int count);
// The key that chooses item n: its digit for 0 to 9, else the letter n - 9 after "A".
QString ListItemKey(int item);
// "hint；请选择：0)男、1)女。" — the row's hint followed by each item with its key.
QString ListHint(const QString& hint, const QStringList& items);
