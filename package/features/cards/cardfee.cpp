/*
 * Reads the card fee from the first row of script 1444, or returns an empty fee with item 0 when
 * there is no row.
 */
#include "package/features/cards/cardfee.h"

#include "package/data/memtable.h"
#include "package/db/coredm.h"

TCardFee ReadCardFee() {
    TMemTable fee;
    RequireCoreDM().OpenScriptToTable(fee, 1444, true, true, false);
    if (fee.IsEmpty())
        return {};
    fee.First();
    return {fee.FieldByName(QStringLiteral("BBY01")).AsInteger(),
            fee.FieldByName(QStringLiteral("BBY25")).AsMoney()};
}
