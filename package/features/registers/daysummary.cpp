/*
 * Loads the day-end rows of a time range with script 11492, sums them into the totals, and renders
 * rows and totals as an HTML table. Load must run before Html, which reads the stored range, the
 * rows and the totals. Html walks the rows by index, so it leaves the table's cursor where it was.
 */
#include "package/features/registers/daysummary.h"

#include "package/core/helpers.h"
#include "package/db/coredm.h"

namespace {

const char* const kTime = "yyyy-MM-dd HH:mm:ss";

} // namespace

void TDaySummary::Load(const QDateTime& from, const QDateTime& to) {
    // The range is kept for the page's heading, so Html shows the range that was loaded rather
    // than whatever a caller's editors show later.
    from_ = from;
    to_ = to;
    RequireCoreDM().OpenScriptFmtToTable(rows_,
                                         {qn::QuotedStr(from.toString(QLatin1String(kTime))),
                                          qn::QuotedStr(to.toString(QLatin1String(kTime)))},
                                         11492, false, true, false);
    // Totals are cleared before summing so a second Load does not add to the first; rows with SkJe
    // 100.00 and 50.50 give Collected 150.50.
    totals_ = TTotals();
    for (rows_.First(); !rows_.Eof(); rows_.Next()) {
        totals_.Collected += rows_.FieldByName(QStringLiteral("SkJe")).AsMoney();
        totals_.Refunded += rows_.FieldByName(QStringLiteral("TkJe")).AsMoney();
        totals_.Net += rows_.FieldByName(QStringLiteral("JeHj")).AsMoney();
        totals_.Collections += rows_.FieldByName(QStringLiteral("Collections")).AsInteger();
        totals_.Refunds += rows_.FieldByName(QStringLiteral("Refunds")).AsInteger();
    }
    // The summing loop leaves the cursor past the last row, so it is moved back to the first row.
    rows_.First();
}

QString TDaySummary::Html(const QString& hospital) const {
    QString html =
        QStringLiteral("<html><body style=\"font-size:10pt\"><h3 align=\"center\">%1 预交款日结汇总</h3>"
                       "<p>时间：%2 至 %3</p><table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                       "cellpadding=\"4\"><tr><th>收款员</th><th>支付方式</th><th>收款笔数</th>"
                       "<th>收款金额</th><th>退款笔数</th><th>退款金额</th><th>合计</th></tr>")
            .arg(hospital.toHtmlEscaped(), from_.toString(QLatin1String(kTime)),
                 to_.toString(QLatin1String(kTime)));
    for (int i = 0; i < rows_.RowCount(); ++i) {
        // A field missing from the result gives an empty QVariant, which prints as an empty cell,
        // or as a default Money value for the amounts.
        const auto cell = [&](const char* field) {
            const TMemField* found = rows_.FindField(QString::fromLatin1(field));
            return found ? rows_.RowValue(i, found->Index()) : QVariant();
        };
        html += QStringLiteral(
                    "<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td align=\"right\">%4</td>"
                    "<td align=\"right\">%5</td><td align=\"right\">%6</td><td align=\"right\">%7</td></tr>")
                    .arg(cell("BCE03").toString().toHtmlEscaped(), cell("VBL14").toString().toHtmlEscaped(),
                         cell("Collections").toString(), cell("SkJe").value<qn::Money>().ToFixed(2),
                         cell("Refunds").toString(), cell("TkJe").value<qn::Money>().ToFixed(2),
                         cell("JeHj").value<qn::Money>().ToFixed(2));
    }
    // The totals row spans the cashier and payment-method columns, so its five cells line up under
    // the counts and amounts.
    html += QStringLiteral(
                "<tr><th colspan=\"2\">总计</th><th align=\"right\">%1</th><th align=\"right\">%2</th>"
                "<th align=\"right\">%3</th><th align=\"right\">%4</th><th align=\"right\">%5</th></tr>"
                "</table></body></html>")
                .arg(QString::number(totals_.Collections), totals_.Collected.ToFixed(2),
                     QString::number(totals_.Refunds), totals_.Refunded.ToFixed(2), totals_.Net.ToFixed(2));
    return html;
}
