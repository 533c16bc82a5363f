/*
 * Keeps a statement's text and parameters in step and hands each run to StatementRouter, holding
 * the rows it answers. Setting a text, running and closing all drop any earlier rows first.
 */
#include "database/engine/query.h"

#include "database/engine/router.h"
#include "database/engine/sqltext.h"

namespace qndb {

void Query::SetParamCheck(bool on) {
    // Setting the same text again rebuilds or clears the parameters for the new mode.
    paramCheck_ = on;
    SetSql(sql_);
}

void Query::SetSql(const QString& sql) {
    Close();
    sql_ = sql;
    // Rebuild keeps values already bound under names the new text still uses.
    if (paramCheck_)
        params_.Rebuild(sqltext::ParameterNames(sql));
    else
        params_.Clear();
}

void Query::Run() {
    Close();
    if (!connection_)
        throw EDbError(QStringLiteral("查询没有数据库连接."));
    RouteResult result = StatementRouter::Run(*connection_, sql_, params_, paramCheck_);
    rows_ = std::move(result.rows);
    rowsAffected_ = result.rowsAffected;
}

void Query::Open() {
    Run();
    active_ = true;
}

int Query::Execute() {
    Run();
    // Execute keeps only the count of changed rows; any rows answered are dropped.
    rows_ = RowSet();
    return rowsAffected_;
}

void Query::Close() {
    rows_ = RowSet();
    active_ = false;
}

RowSet Query::TakeRows() {
    RowSet rows = std::move(rows_);
    // Leaves the moved-from set explicitly empty; active_ is left as it was.
    rows_ = RowSet();
    return rows;
}

Connection& ConnectionFor(const QString& sql, Connection& main, Connection* replica) {
    return replica && sqltext::UsesReplica(sql) ? *replica : main;
}

} // namespace qndb
