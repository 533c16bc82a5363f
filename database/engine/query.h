#pragma once
// A statement on a connection: its text, its parameters and, once opened, its rows. The text is
// kept as the package wrote it, for the logs.

#include "database/engine/connection.h"
#include "database/engine/dbparam.h"
#include "database/engine/rowset.h"

namespace qndb {

class Query {
public:
    explicit Query(Connection* connection = nullptr, bool paramCheck = true)
        : connection_(connection), paramCheck_(paramCheck) {}

    Connection* GetConnection() const { return connection_; }
    void SetConnection(Connection* connection) { connection_ = connection; }
    // With parameter checking the text's ":Name" parameters are found when it is set and bound
    // when it runs; without it the text goes to the database as it stands.
    bool ParamCheck() const { return paramCheck_; }
    void SetParamCheck(bool on);

    const QString& Sql() const { return sql_; }
    void SetSql(const QString& sql);
    Params& Parameters() { return params_; }
    const Params& Parameters() const { return params_; }

    // Runs the statement expecting rows; a statement that answers none leaves an empty row set.
    void Open();
    // Runs the statement; answers the rows it changed.
    int Execute();
    void Close();
    bool Active() const { return active_; }

    const RowSet& Rows() const { return rows_; }
    RowSet TakeRows();
    // Opens the query on rows obtained elsewhere (a statement handed straight to the connection).
    void SetRows(RowSet rows) {
        rows_ = std::move(rows);
        active_ = true;
    }
    int RowsAffected() const { return rowsAffected_; }

private:
    void Run();

    Connection* connection_;
    bool paramCheck_;
    QString sql_;
    Params params_;
    RowSet rows_;
    int rowsAffected_ = 0;
    bool active_ = false;
};

// The connection a statement runs on: the read connection when the text is marked "--UseSlave"
// and there is one, the main connection otherwise.
Connection& ConnectionFor(const QString& sql, Connection& main, Connection* replica);

} // namespace qndb
