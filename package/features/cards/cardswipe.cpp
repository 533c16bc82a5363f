/*
 * Opens the member-card reader and reads one card, returning either the card number or the
 * reader's error for the clerk.
 */
#include "package/features/cards/cardswipe.h"

#include "host/api/iqnidcard.h"

TCardSwipe SwipeCard(IQNIDCard& reader) {
    TCardSwipe swipe;
    if (reader.Open(QStringLiteral("VBU_Card")) != qn::QN_OK) {
        reader.GetLastError(swipe.Error);
        if (swipe.Error.isEmpty())
            swipe.Error = QStringLiteral("读卡器打开失败.");
        return swipe;
    }
    IQNIDCardInfo card;
    const qn::HResult read = reader.Read(-1, card);
    // QN_FALSE, or an OK read with a blank number, yields neither a number nor an error.
    if (read == qn::QN_OK && !card.CardNo.trimmed().isEmpty())
        swipe.CardNo = card.CardNo.trimmed();
    else if (read != qn::QN_OK && read != qn::QN_FALSE)
        reader.GetLastError(swipe.Error);
    return swipe;
}
