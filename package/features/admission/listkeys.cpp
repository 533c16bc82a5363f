/*
 * Maps typed keys to list items and back, and builds a prompt that shows each item with its key.
 */
#include "package/features/admission/listkeys.h"

int ListKeyIndex(QChar typed, int count) {
    int item = -1;
    const char16_t c = typed.unicode();
    if (c >= u'0' && c <= u'9')
        item = c - u'0';
    else if (c >= u'A' && c <= u'P')
        item = c - u'A' + 9;
    else if (c >= u'a' && c <= u'n')
        item = c - u'a' + 9;
    // For example, 'A' and '9' both give item 9, 'B' gives 10 and 'P' gives 24. A key at or past
    // count gives -1.
    return item >= 0 && item < count ? item : -1;
}

QString ListItemKey(int item) {
    // Item 10 gives "B", which ListKeyIndex maps back to 10.
    return item <= 9 ? QString::number(item) : QString(QChar(u'A' + (item - 9)));
}

QString ListHint(const QString& hint, const QStringList& items) {
    QString text = hint + QStringLiteral("；请选择：");
    for (int i = 0; i < items.size(); ++i)
        text += ListItemKey(i) + u')' + items[i] +
                (i + 1 < items.size() ? QStringLiteral("、") : QStringLiteral("。"));
    return text;
}
