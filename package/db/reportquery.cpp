/*
 * Resolves a named query's id from its text, asks the host's "QN.System" package to run command 23
 * for that id over the caller's parameter lines, and opens the query into the caller's table only
 * when the package answers 1. RunByName goes through LookupIdByText to RunById, and RunById ends
 * in OpenFromText, which can also be called on its own with text that already carries "$SQL".
 */
#include "package/db/reportquery.h"

#include "common/paramtext.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/memtable.h"
#include "package/data/rowsettable.h"
#include "package/db/coredm.h"

namespace {

constexpr int kNamedQueryCommand = 23;
// Every parameter is set as text of this size, whatever its type in the SQL.
constexpr int kParamSize = 8000;

} // namespace

int Report_Query::LookupIdByText(const QString& text) {
    TCoreDM& dm = RequireCoreDM();
    return dm.QueryInt(dm.GetScriptFmt(86, {qn::QuotedStr(text)}), QStringLiteral("ID"));
}

void Report_Query::RunByName(TMemTable* table, const QString& queryName, const QString& paramText,
                             bool noDialog) {
    RunById(table, LookupIdByText(queryName), paramText, noDialog);
}

void Report_Query::RunById(TMemTable* table, int queryId, const QString& paramText, bool noDialog) {
    if (!table)
        throw EQnError(QStringLiteral("请指定返回数据集对象。"));
    QString error;
    QnRef<IQNExtention> system = QnApplication().LoadPackage(QStringLiteral("QN.System"), error);
    if (!system)
        throw EQnError(error);
    QString text = paramText;
    // The flag goes only into the text handed to the package; the caller's lines appended again
    // when opening stay without it.
    if (noDialog)
        text += QStringLiteral("\r\n##NoDialog=1");
    if (system->Execute(kNamedQueryCommand, queryId, text) != 1)
        return;
    // Both the text as Execute leaves it and the caller's own lines are passed on, so "$SQL" and
    // each parameter's value are looked up across both.
    OpenFromText(*table, text + QStringLiteral("\r\n") + paramText);
}

void Report_Query::OpenFromText(TMemTable& table, const QString& text) {
    const qn::TParamText lines(text);
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(qn::HexToText(lines.Value(QStringLiteral("$SQL")).value_or(QString())));
    for (qndb::Param& param : query->Parameters())
        param.SetText(lines.Value(param.name).value_or(QString()), kParamSize);
    dm.ExecQuery(*query, true, 0, QString(), true, false, false);
    qndb::RowSet rows = query->TakeRows();
    table.LoadFrom(FieldDefsOf(rows), rows.rows, true);
}
