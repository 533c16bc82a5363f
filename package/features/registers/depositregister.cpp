#include "package/features/registers/depositregister.h"

#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/db/coredm.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/terminalpayment.h"

namespace {

QVariant Current(const TMemTable& table, const char* field) {
    const TMemField* found = table.FindField(QString::fromLatin1(field));
    return found && !table.IsEmpty() ? found->Value() : QVariant();
}

} // namespace

void TDepositRegister::ReadSettings() {
    RefundPrints = deposits::Parameter(deposits::ModuleId, 120) == QLatin1String("1");
    RefundPassword = deposits::Parameter(deposits::ModuleId, 128) == QLatin1String("1");
}

QString TDepositRegister::BaseSql() const {
    QString sql = RequireCoreDM().GetScript(917);
    if (operator_.OnlyOwnWard)
        sql += QStringLiteral(" and g.BCK01C =") + QString::number(operator_.DeptId);
    return sql;
}

void TDepositRegister::ShowToday(const QDate& today) {
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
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
    if (list_.IsEmpty() && usage_.Active())
        usage_.EmptyTable();
}

void TDepositRegister::Refresh() {
    RequireCoreDM().OpenSqlToTable(list_, listSql_ + QStringLiteral(" ORDER BY a.VBL18, a.VBL01"), false,
                                   true, false);
}

TDepositRegister::TRowState TDepositRegister::RowState() const {
    TRowState state;
    if (list_.IsEmpty())
        return state;
    state.Browse = true;
    const int kind = Current(list_, "VBL05").toInt();
    state.Refund = kind == 0 && Current(list_, "VAK01").toInt() == 0;
    state.Print = state.Refund || RefundPrints || kind == 0;
    if (Current(list_, "VBL17").toInt() > 0)
        state.Print = state.Print && !operator_.PrintPaidIn;
    return state;
}

QString TDepositRegister::RefundRefusal() const {
    if (list_.IsEmpty())
        return QStringLiteral("请选择要退款的预交款.");
    if (Current(list_, "VAK01").toInt() > 0)
        return QStringLiteral("当前选择的预交款已经结账，不允许退费。");
    if (Current(list_, "VBL05").toInt() != 0)
        return QStringLiteral("退款记录不能再退款.");
    if (operator_.RefundOwnOnly && Current(list_, "BCE01").toInt() != operator_.EmpId)
        return QStringLiteral("当前操作员没有权限退其他操作员收取的预交款。");
    return QString();
}

void TDepositRegister::LoadUsage() {
    RequireCoreDM().OpenScriptFmtToTable(usage_, {qn::QuotedStr(Current(list_, "VBL02").toString())}, 1647,
                                         false, true, false);
}

bool TDepositRegister::LacksReceipts() {
    bool ok = false;
    const int shared =
        QnApplication().ReadUserParameter(deposits::ProductId, 104006, 2, 2).trimmed().toInt(&ok);
    TMemTable mode;
    RequireCoreDM().LoadUserParameters(mode, deposits::ProductId, deposits::ModuleId, 104);
    bool set = false;
    const int printMode =
        mode.IsEmpty() ? -10 : mode.FieldByName(QStringLiteral("Value")).AsString().trimmed().toInt(&set);
    TMemTable batches;
    RequireCoreDM().OpenScriptFmtToTable(batches, {3, operator_.EmpId, ok ? shared : 0}, 898, false, true,
                                         false);
    return batches.IsEmpty() && (set || mode.IsEmpty()) && printMode > 0;
}

void TDepositRegister::LoadPending() {
    TTerminalPayment::LoadPending(pending_, operator_.EmpId);
}

qn::Money TDepositRegister::Total() const {
    qn::Money sum;
    const TMemField* amount = list_.FindField(QStringLiteral("VBL13"));
    for (int i = 0; amount && i < list_.RowCount(); ++i)
        sum += list_.RowValue(i, amount->Index()).value<qn::Money>();
    return sum;
}
