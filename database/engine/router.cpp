/*
 * Routes one statement text. A text that is a lone call of a registered server function goes to
 * that function. A text Batch::Parse accepts runs statement by statement through registered
 * procedures, with its own table of variables. Anything else goes to the connection as translated
 * SQL with positional parameters. Errors are reported through Connection::Fail, and a failure
 * count taken before each call tells whether an error was already reported.
 */
#include "database/engine/router.h"

#include "database/engine/batch.h"
#include "database/engine/columncatalogue.h"
#include "database/engine/procedureregistry.h"
#include "database/engine/sqltext.h"

#include <QHash>

namespace qndb {

namespace {

// A parameter bound as money is stored exactly, as ten-thousandths.
QVariant BoundValue(const Param& param) {
    // A null parameter binds as an invalid QVariant whatever its declared type.
    if (param.IsNull())
        return QVariant();
    return param.type == FieldType::Money ? ToMoneyValue(param.name, param.value) : param.value;
}

// In a plain statement a parameter named after a money column is money too, since the column
// it goes to is (":VBL13" in "UPDATE VBL1 SET VBL13 = :VBL13").
QVariant StatementValue(Params& params, const QString& name) {
    // ByName raises when the text names a parameter that params does not hold.
    const Param& param = params.ByName(name);
    // The column type is looked up by the parameter's own name. A parameter VBL13 bound as the
    // text "12.5" therefore becomes exact money when the catalogue types the column VBL13 as
    // money.
    if (!param.IsNull() && ColumnCatalogue::Instance().TypeOf(param.name) == FieldType::Money)
        return ToMoneyValue(param.name, param.value);
    return BoundValue(param);
}

// Keeps the statement listener quiet for a while.
class QuietStatements {
public:
    // Moves the listener out and puts it back on destruction, so it returns even when the guarded
    // code throws.
    explicit QuietStatements(Connection& db) : db_(db), kept_(std::move(db.BeforeExecute)) {
        db.BeforeExecute = nullptr;
    }
    ~QuietStatements() { db_.BeforeExecute = std::move(kept_); }

private:
    Connection& db_;
    std::function<void(const QString&)> kept_;
};

class BatchRun {
public:
    BatchRun(Connection& connection, Params& params) : db_(connection), params_(params) {}

    RouteResult Run(const Batch& batch) {
        RouteResult result;
        for (const BatchStatement& s : batch.statements) {
            switch (s.kind) {
            case BatchStatement::Declare:
                // Declaring a variable again resets it to null.
                for (const QString& v : s.variables)
                    vars_.insert(v.toLower(), QVariant());
                break;
            case BatchStatement::Set:
                // SET reads its first argument; assigning to an undeclared variable raises.
                Variable(s.variables[0]) = ValueOf(s.args[0]);
                break;
            case BatchStatement::Exec:
                Exec(s);
                break;
            case BatchStatement::SelectVariables:
                // Each SELECT of variables replaces the rows, so the batch answers the last one.
                result.rows = Select(s);
                break;
            case BatchStatement::RollbackTransaction:
                db_.RollbackAll();
                break;
            }
        }
        return result;
    }

private:
    QVariant& Variable(const QString& name) {
        // Variables are keyed lower-cased, so @Total and @total are one variable.
        const auto it = vars_.find(name.toLower());
        if (it == vars_.end())
            throw EDbError(QStringLiteral("必须声明变量 \"@%1\".").arg(name));
        return *it;
    }

    QVariant ValueOf(const BatchArg& arg) {
        switch (arg.kind) {
        case BatchArg::Parameter:
            // A parameter bound as money becomes exact money here too.
            return BoundValue(params_.ByName(arg.name));
        case BatchArg::Variable:
            return Variable(arg.name);
        case BatchArg::Literal:
            break;
        }
        return arg.value;
    }

    void Exec(const BatchStatement& s) {
        const ProcedureEntry* procedure = ProcedureRegistry::Instance().FindProcedure(s.procedure);
        if (!procedure)
            db_.Fail(
                EDbError(QStringLiteral("找不到存储过程 '%1'.").arg(s.procedure), QStringLiteral("2812")));
        // Arguments are evaluated in order before conversion; using an undeclared variable raises
        // here.
        QList<ProcArg> args;
        for (const BatchArg& a : s.args)
            args.append({ValueOf(a), a.output});
        try {
            // Conversion errors are reported through Fail, as a server error would be.
            ProcedureRegistry::Convert(s.procedure, procedure->params, args);
        } catch (const EDbError& e) {
            db_.Fail(e);
        }
        // The count is taken before the run. If it has moved, a statement inside the procedure
        // already reported the error, so only errors raised by the procedure's own code are
        // reported again.
        const int failures = db_.FailureCount();
        try {
            // A procedure's own statements are the server's business, not the caller's to log.
            QuietStatements quiet(db_);
            // The procedure body runs inside InTransaction with the listener quiet.
            db_.InTransaction([&] {
                ProcedureCall call(db_, args);
                procedure->run(call);
            });
        } catch (const EDbError& e) {
            if (db_.FailureCount() == failures) // raised by the procedure itself
                db_.Fail(e);
            throw;
        }
        // Outputs are copied back by position, either to the variable or to the parameter of that
        // name. That parameter is marked InOut so callers read it back; an output named after a
        // parameter that params lacks is skipped.
        for (int i = 0; i < s.args.size(); ++i) {
            const BatchArg& a = s.args[i];
            if (!a.output)
                continue;
            if (a.kind == BatchArg::Variable)
                Variable(a.name) = args[i].value;
            else if (Param* p = params_.Find(a.name)) {
                p->value = args[i].value;
                if (p->direction == ParamDirection::In)
                    p->direction = ParamDirection::InOut;
            }
        }
    }

    RowSet Select(const BatchStatement& s) {
        RowSet rows;
        QVariantList row;
        for (int i = 0; i < s.variables.size(); ++i) {
            // Every column is typed Integer whatever the variable holds, and the single row lists
            // the values in select order.
            rows.columns.append({s.aliases[i], FieldType::Integer});
            row.append(Variable(s.variables[i]));
        }
        rows.rows.append(row);
        return rows;
    }

    Connection& db_;
    Params& params_;
    QHash<QString, QVariant> vars_;
};

// Answers nullopt, leaving the text to the batch or plain paths, in four cases: the text is not a
// lone function call, the function is not registered, an argument is a variable, or a parameter
// appears while checking is off.
std::optional<RouteResult> CallFunction(Connection& db, const QString& sql, Params& params, bool paramCheck) {
    const std::optional<FunctionCall> call = ParseFunctionCall(sql);
    if (!call)
        return std::nullopt;
    const FunctionEntry* function = ProcedureRegistry::Instance().FindFunction(call->name);
    if (!function)
        return std::nullopt;
    QVariantList args;
    for (const BatchArg& a : call->args) {
        if (a.kind == BatchArg::Variable)
            return std::nullopt;
        if (a.kind == BatchArg::Parameter && !paramCheck)
            return std::nullopt;
        args.append(a.kind == BatchArg::Parameter ? BoundValue(params.ByName(a.name)) : a.value);
    }
    // The text is logged once as the caller wrote it; the function's own statements are kept quiet
    // below.
    if (db.BeforeExecute)
        db.BeforeExecute(sql);
    RouteResult result;
    QVariant value;
    const int failures = db.FailureCount();
    try {
        QuietStatements quiet(db);
        value = function->run(db, args);
    } catch (const EDbError& e) {
        if (db.FailureCount() == failures)
            db.Fail(e);
        throw;
    }
    // The answer is one row with one column, named by the call's alias and typed by the function's
    // declared result.
    result.rows.columns.append({call->alias, function->result});
    result.rows.rows.append({value});
    return result;
}

RouteResult RunPlain(Connection& db, const QString& sql, Params& params, bool paramCheck) {
    RouteResult result;
    const QString translated = sqltext::Translate(sql, db.GetBackend());
    if (!paramCheck) {
        // Without checking, the translated text runs with no bound values and its colons
        // untouched.
        result.rows = db.Run(translated, {}, &result.rowsAffected);
        return result;
    }
    QVariantList values;
    // Each occurrence of a name adds one value: ":A + :A" binds A twice, matching the two "?" that
    // WithPositionalParameters writes.
    for (const QString& name : sqltext::ParameterNames(translated))
        values.append(StatementValue(params, name));
    result.rows = db.Run(sqltext::WithPositionalParameters(translated), values, &result.rowsAffected);
    return result;
}

} // namespace

RouteResult StatementRouter::Run(Connection& connection, const QString& sql, Params& params,
                                 bool paramCheck) {
    if (std::optional<RouteResult> called = CallFunction(connection, sql, params, paramCheck))
        return *called;
    std::optional<Batch> batch;
    try {
        // Parse errors are reported through the connection's Fail.
        batch = Batch::Parse(sql);
    } catch (const EDbError& e) {
        connection.Fail(e);
    }
    if (batch) {
        if (connection.BeforeExecute)
            connection.BeforeExecute(sql);
        // A batch always binds parameters by name; paramCheck plays no part in it.
        return BatchRun(connection, params).Run(*batch);
    }
    return RunPlain(connection, sql, params, paramCheck);
}

} // namespace qndb
