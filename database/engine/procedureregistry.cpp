#include "database/engine/procedureregistry.h"

namespace qndb {

QVariant ProcedureCall::Arg(int index) const {
    if (index < 0 || index >= args_.size())
        Raise(QStringLiteral("过程缺少第%1个参数.").arg(index + 1));
    return args_[index].value;
}

qint64 ProcedureCall::ArgInt(int index) const {
    const QVariant v = Arg(index);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        Raise(QStringLiteral("第%1个参数[%2]不是整数.").arg(index + 1).arg(v.toString()));
    return n;
}

QString ProcedureCall::ArgText(int index) const {
    const QVariant v = Arg(index);
    return v.isNull() ? QString() : v.toString();
}

void ProcedureCall::SetOut(int index, const QVariant& value) {
    if (index < 0 || index >= args_.size() || !args_[index].output)
        Raise(QStringLiteral("第%1个参数不是输出参数.").arg(index + 1));
    args_[index].value = value;
}

void ProcedureCall::Raise(const QString& message) const {
    throw EDbError(message, QStringLiteral("50000"));
}

ProcedureRegistry& ProcedureRegistry::Instance() {
    static ProcedureRegistry* registry = [] {
        auto* r = new ProcedureRegistry;
        RegisterDatabaseProcedures(*r);
        return r;
    }();
    return *registry;
}

void ProcedureRegistry::AddProcedure(const QString& name, Procedure procedure) {
    procedures_.insert(name.toLower(), std::move(procedure));
}

void ProcedureRegistry::AddFunction(const QString& name, ServerFunction function) {
    functions_.insert(name.toLower(), std::move(function));
}

const Procedure* ProcedureRegistry::FindProcedure(const QString& name) const {
    const auto it = procedures_.constFind(name.toLower());
    return it == procedures_.constEnd() ? nullptr : &*it;
}

const ServerFunction* ProcedureRegistry::FindFunction(const QString& name) const {
    const auto it = functions_.constFind(name.toLower());
    return it == functions_.constEnd() ? nullptr : &*it;
}

} // namespace qndb
