/*
 * Pages through the issued cards by key. Each page asks only for rows before the last row held, by
 * issue time and then by card record, so pages neither skip nor repeat rows whose times tie.
 */
#include "package/features/cards/cardlist.h"

#include "database/engine/fieldtype.h"
#include "package/core/helpers.h"
#include "package/db/coredm.h"

namespace {
const int kListScript = 1445;
}

// Trailing semicolons are cut so that the clause and ORDER BY extend the statement itself. The
// base must already have a WHERE, since the clause begins with "and". The limit is rows.
QString TCardList::PageSql(const QString& base, const QVariant& afterTime, qint64 afterCard, int rows) {
    QString sql = base.trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    if (afterTime.isValid() && !afterTime.isNull()) {
        // Before the last row in the list's order: an earlier time, or the same time and an earlier
        // card record. The time as the database keeps it, so that the same time compares equal.
        const QString time = qn::QuotedStr(qndb::DateTimeToText(afterTime.toDateTime()));
        sql += QStringLiteral("\n and (a.VBR05 < %1 or (a.VBR05 = %1 and a.VBR01 < %2))")
                   .arg(time, QString::number(afterCard));
    }
    return sql + QStringLiteral("\nORDER BY a.VBR05 DESC, a.VBR01 DESC LIMIT ") + QString::number(rows);
}

void TCardList::Refresh() {
    TCoreDM& dm = RequireCoreDM();
    dm.OpenSqlToTable(rows_, PageSql(dm.GetScript(kListScript), QVariant(), 0, PageRows), true, true, false);
    // A full page means more may follow. At 200 rows a page, 450 cards come as 200, 200 and 50,
    // and the last page sets HasMore false.
    more_ = rows_.RowCount() >= PageRows;
    rows_.First();
}

void TCardList::LoadMore() {
    if (!more_ || rows_.IsEmpty())
        return;
    const int last = rows_.RowCount() - 1;
    const QVariant time = rows_.RowValue(last, rows_.FieldIndex(QStringLiteral("VBR05")));
    const qint64 card = rows_.RowValue(last, rows_.FieldIndex(QStringLiteral("VBR01"))).toLongLong();
    const int before = rows_.RowCount();
    TCoreDM& dm = RequireCoreDM();
    dm.OpenSqlToTable(rows_, PageSql(dm.GetScript(kListScript), time, card, PageRows), true, false, false);
    // Only the rows this call added are counted, so a short page ends the paging.
    more_ = rows_.RowCount() - before >= PageRows;
}

int TCardList::CurrentPatient() const {
    if (rows_.IsEmpty() || rows_.CurrentRow() < 0)
        return 0;
    return rows_.FieldByName(QStringLiteral("VAA01")).AsInteger();
}
