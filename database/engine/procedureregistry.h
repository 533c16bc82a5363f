#pragma once
// The database's stored procedures and server functions, each a C++ function registered under
// its name (compared ignoring case). A procedure runs in one transaction on the caller's
// connection and fails by raising EDbError with its message, as a server error would.

#include "database/engine/connection.h"

#include <QHash>
#include <functional>

namespace qndb {

struct ProcArg {
    QVariant value;
    bool output = false;
};

// What a running procedure sees: its connection and its arguments by position.
class ProcedureCall {
public:
    ProcedureCall(Connection& connection, QList<ProcArg>& args) : connection_(connection), args_(args) {}

    Connection& Db() { return connection_; }
    int ArgCount() const { return int(args_.size()); }
    QVariant Arg(int index) const;
    qint64 ArgInt(int index) const;
    QString ArgText(int index) const;
    // Sets an output argument; raises when the caller did not mark it "out".
    void SetOut(int index, const QVariant& value);
    // Raises the procedure's failure with its message.
    [[noreturn]] void Raise(const QString& message) const;

private:
    Connection& connection_;
    QList<ProcArg>& args_;
};

using Procedure = std::function<void(ProcedureCall&)>;
using ServerFunction = std::function<QVariant(Connection&, const QVariantList& args)>;

class ProcedureRegistry {
public:
    // The registry with every procedure and function of the database.
    static ProcedureRegistry& Instance();

    void AddProcedure(const QString& name, Procedure procedure);
    void AddFunction(const QString& name, ServerFunction function);
    const Procedure* FindProcedure(const QString& name) const;
    const ServerFunction* FindFunction(const QString& name) const;

private:
    QHash<QString, Procedure> procedures_;
    QHash<QString, ServerFunction> functions_;
};

// Registers the database's own procedures and functions (kept beside their tables).
void RegisterDatabaseProcedures(ProcedureRegistry& registry);

} // namespace qndb
