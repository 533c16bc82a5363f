/*
 * Builds the list query from script 917 plus the day's or the query's filter and the ward
 * restriction, then fetches it page by page. Refresh fetches the first PageRows rows, LoadMore
 * fetches the rows after the last one listed, and more_ records whether a full page came back.
 * While more_ holds, CountAll has counted and summed the whole query, so Count and Total cover
 * rows not yet fetched; otherwise both use the listed rows. RowState and RefundRefusal read the
 * list's current row, and LoadUsage fills the usage table for that row.
 */
#include "package/features/registers/depositregister.h"

#include "database/engine/fieldtype.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/db/coredm.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/terminalpayment.h"

namespace {

// An absent field or an empty table gives an invalid QVariant, which the callers below turn into 0
// or empty text.
QVariant Current(const TMemTable& table, const char* field) {
    const TMemField* found = table.FindField(QString::fromLatin1(field));
    return found && !table.IsEmpty() ? found->Value() : QVariant();
}

} // namespace

void TDepositRegister::ReadSettings() {
    // Each setting is on only when the stored parameter is exactly "1".
    RefundPrints = deposits::Parameter(deposits::ModuleId, 120) == QLatin1String("1");
    RefundPassword = deposits::Parameter(deposits::ModuleId, 128) == QLatin1String("1");
}

QString TDepositRegister::BaseSql() const {
    QString sql = RequireCoreDM().GetScript(917);
    // Restricted operators see only rows whose department BCK01C is their own.
    if (operator_.OnlyOwnWard)
        sql += QStringLiteral(" and g.BCK01C =") + QString::number(operator_.DeptId);
    return sql;
}

void TDepositRegister::ShowToday(const QDate& today) {
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    // Built on the raw script rather than BaseSql: the cashier's rows (BCE01) from the day's
    // 00:00:00 to 23:59:59 with VAK01 null or 0, with the ward restriction appended after these
    // conditions.
    listSql_ = RequireCoreDM().GetScript(917) + QStringLiteral(" and a.BCE01=") +
               QString::number(operator_.EmpId) + QStringLiteral(" and a.VBL18 between ") +
               qn::QuotedStr(day + QStringLiteral(" 00:00:00 ")) + QStringLiteral(" and ") +
               qn::QuotedStr(day + QStringLiteral(" 23:59:59")) + QStringLiteral(" and Isnull(a.VAK01,0)=0 ");
    if (operator_.OnlyOwnWard)
        listSql_ += QStringLiteral(" and g.BCK01C =") + QString::number(operator_.DeptId);
    Refresh();
}

void TDepositRegister::ApplyQuery(const TYjQuerySettings& query) {
    listSql_ = BaseSql() + query.FilterText();
    Refresh();
    // When the query finds nothing, the receipts of the previously current bill are cleared,
    // because RowChanged reloads them only for a non-empty list.
    if (list_.IsEmpty() && usage_.Active())
        usage_.EmptyTable();
}

QString TDepositRegister::PageSql(const QString& after) const {
    // This order must match the condition LoadMore appends (time, then bill), or pages would skip
    // or repeat rows.
    return listSql_ + after + QStringLiteral(" ORDER BY a.VBL18, a.VBL01 LIMIT ") + QString::number(PageRows);
}

void TDepositRegister::Refresh() {
    RequireCoreDM().OpenSqlToTable(list_, PageSql(QString()), false, true, false);
    // A full page means more may follow; a list of exactly PageRows rows needs one more, empty,
    // LoadMore before more_ turns false.
    more_ = list_.RowCount() >= PageRows;
    CountAll();
}

void TDepositRegister::RefreshAt(const QVariant& bill) {
    Refresh();
    // An invalid or null bill leaves the first page loaded with its first row current.
    if (!bill.isValid() || bill.isNull())
        return;
    // Locate makes the bill's row current when it finds it; at 200 rows a page the search covers
    // at most 2200 rows, the first page plus ten more.
    for (int pages = 0; !list_.Locate(QStringLiteral("VBL01"), bill) && more_ && pages < 10; ++pages)
        LoadMore();
}

void TDepositRegister::LoadMore() {
    if (!more_ || list_.IsEmpty())
        return;
    // After the last row in the list's order: a later time, or the same time and a later bill.
    const int last = list_.RowCount() - 1;
    // The time as the database keeps it, so that the same time compares equal.
    const QString time = qn::QuotedStr(
        qndb::DateTimeToText(list_.RowValue(last, list_.FieldIndex(QStringLiteral("VBL18"))).toDateTime()));
    // For a last row at time T with bill 500 the condition is "a.VBL18 > 'T' or (a.VBL18 = 'T' and
    // a.VBL01 > 500)", so rows that share T are neither lost nor repeated.
    const QString bill =
        QString::number(list_.RowValue(last, list_.FieldIndex(QStringLiteral("VBL01"))).toLongLong());
    const int before = list_.RowCount();
    RequireCoreDM().OpenSqlToTable(
        list_,
        PageSql(QStringLiteral(" and (a.VBL18 > %1 or (a.VBL18 = %1 and a.VBL01 > %2))").arg(time, bill)),
        false, false, false);
    // Only the rows this fetch added count toward a full page.
    more_ = list_.RowCount() - before >= PageRows;
}

void TDepositRegister::CountAll() {
    // Without further pages, Count and Total come from the listed rows, so the counting query is
    // not run.
    if (!more_) {
        total_ = qn::Money();
        count_ = 0;
        return;
    }
    TMemTable all;
    RequireCoreDM().OpenSqlToTable(
        all,
        QStringLiteral("SELECT COUNT(*) AS N, COALESCE(SUM(t.VBL13), 0) AS VBL13 FROM (\n%1\n) t")
            .arg(listSql_),
        false, true, false);
    count_ = all.IsEmpty() ? 0 : all.FieldByName(QStringLiteral("N")).AsInteger();
    total_ = all.IsEmpty() ? qn::Money()
                           : all.RowValue(0, all.FieldIndex(QStringLiteral("VBL13"))).value<qn::Money>();
}

TDepositRegister::TRowState TDepositRegister::RowState() const {
    TRowState state;
    if (list_.IsEmpty())
        return state;
    state.Browse = true;
    const int kind = Current(list_, "VBL05").toInt();
    // A collection refunded already is no more refundable than a settled one.
    state.Refund =
        kind == 0 && Current(list_, "VAK01").toInt() == 0 && Current(list_, "RefundedBy").toLongLong() == 0;
    // A refund row (kind 1) with RefundPrints off is not printable, so once its receipt has been
    // printed Print is false.
    const bool printable = state.Refund || RefundPrints || kind == 0;
    // A bill whose receipt is printed (VBL17 counts them) is printed again only as the rule above
    // allows and not by an operator restricted to printing at the collection; one without a
    // receipt yet may always be printed.
    state.Print = Current(list_, "VBL17").toInt() > 0 ? printable && !operator_.PrintPaidIn : true;
    return state;
}

QString TDepositRegister::RefundRefusal() const {
    if (list_.IsEmpty())
        return QStringLiteral("请选择要退款的预交款.");
    // The checks run in this order, so a settled refund row reports the settlement rather than
    // being a refund.
    if (Current(list_, "VAK01").toInt() > 0)
        return QStringLiteral("当前选择的预交款已经结账，不允许退费。");
    if (Current(list_, "VBL05").toInt() != 0)
        return QStringLiteral("退款记录不能再退款.");
    if (Current(list_, "RefundedBy").toLongLong() > 0)
        return QStringLiteral("预交款[%1]已经退款.").arg(Current(list_, "VBL01").toLongLong());
    // With Act_RefundMySelf, only the cashier who collected the deposit (BCE01) may refund it.
    if (operator_.RefundOwnOnly && Current(list_, "BCE01").toInt() != operator_.EmpId)
        return QStringLiteral("当前操作员没有权限退其他操作员收取的预交款。");
    return QString();
}

void TDepositRegister::LoadUsage() {
    // Script 1647 gets the current row's bill number VBL02, quoted.
    RequireCoreDM().OpenScriptFmtToTable(usage_, {qn::QuotedStr(Current(list_, "VBL02").toString())}, 1647,
                                         false, true, false);
}

bool TDepositRegister::LacksReceipts(int empId) {
    bool ok = false;
    const int shared =
        QnApplication().ReadUserParameter(deposits::ProductId, 104006, 2, 2).trimmed().toInt(&ok);
    TMemTable mode;
    RequireCoreDM().LoadUserParameters(mode, deposits::ProductId, deposits::ModuleId, 104);
    bool set = false;
    const int printMode =
        mode.IsEmpty() ? -10 : mode.FieldByName(QStringLiteral("Value")).AsString().trimmed().toInt(&set);
    TMemTable batches;
    RequireCoreDM().OpenScriptFmtToTable(batches, {3, empId, ok ? shared : 0}, 898, false, true, false);
    return batches.IsEmpty() && (set || mode.IsEmpty()) && printMode > 0;
}

void TDepositRegister::LoadPending() {
    TTerminalPayment::LoadPending(pending_, operator_.EmpId);
}

int TDepositRegister::Count() const {
    // While more_ holds, count_ is the full count from CountAll.
    return more_ ? count_ : list_.RowCount();
}

qn::Money TDepositRegister::Total() const {
    if (more_)
        return total_;
    qn::Money sum;
    const TMemField* amount = list_.FindField(QStringLiteral("VBL13"));
    // A list without a VBL13 field sums to zero.
    for (int i = 0; amount && i < list_.RowCount(); ++i)
        sum += list_.RowValue(i, amount->Index()).value<qn::Money>();
    return sum;
}
