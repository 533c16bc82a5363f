#pragma once
// The database's stored procedures and server functions, each a C++ function registered under
// its name (compared ignoring case) with the parameters it declares. A procedure runs in one
// transaction on the caller's connection and fails by raising EDbError with its message, as a
// server error would. The engine keeps the registry; whoever links the engine fills it
// (database/procedures does, for the whole database).

#include "database/engine/connection.h"

#include <QHash>
#include <functional>

namespace qndb {

// A declared parameter: its name (for messages), the kind its value is converted to before the
// procedure runs, and whether it is an output. Money arrives exact whatever the caller bound.
struct ProcParam {
    QString name;
    FieldType type = FieldType::Unknown;
    bool output = false;
};
using ProcParams = QList<ProcParam>;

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

struct ProcedureEntry {
    ProcParams params;
    Procedure run;
};

struct FunctionEntry {
    FieldType result = FieldType::Unknown;
    ServerFunction run;
};

class ProcedureRegistry {
public:
    // The registry the statement router looks procedures up in.
    static ProcedureRegistry& Instance();

    void AddProcedure(const QString& name, ProcParams params, Procedure procedure);
    void AddFunction(const QString& name, FieldType result, ServerFunction function);
    const ProcedureEntry* FindProcedure(const QString& name) const;
    const FunctionEntry* FindFunction(const QString& name) const;

    // The arguments converted to the declared kinds, checked against the declaration: too many
    // arguments, an output passed as input or a value that is not of its kind raise.
    static void Convert(const QString& procedure, const ProcParams& params, QList<ProcArg>& args);

private:
    QHash<QString, ProcedureEntry> procedures_;
    QHash<QString, FunctionEntry> functions_;
};

// An exact amount from a number or a text; raises "参数[name]的值[..]不是有效的金额.".
QVariant ToMoneyValue(const QString& name, const QVariant& value);

} // namespace qndb
