/*
 * Gives registered procedures checked access to their positional arguments. It keeps procedures
 * and server functions in two tables keyed by lower-cased name. It also checks a call's arguments
 * against the declared parameters before the procedure runs. Failures raised through ProcedureCall
 * carry number 50000, and too many arguments carry 8144.
 */
#include "database/engine/procedureregistry.h"

namespace qndb {

QVariant ProcedureCall::Arg(int index) const {
    // The index counts from zero, while the message counts from one.
    if (index < 0 || index >= args_.size())
        Raise(QStringLiteral("过程缺少第%1个参数.").arg(index + 1));
    return args_[index].value;
}

qint64 ProcedureCall::ArgInt(int index) const {
    // A null argument reads as 0. Anything else goes through its trimmed text, so " 42 " reads 42
    // and "4.2" raises.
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
    // Only arguments the caller marked output may be written. An index past the end raises rather
    // than growing the list.
    if (index < 0 || index >= args_.size() || !args_[index].output)
        Raise(QStringLiteral("第%1个参数不是输出参数.").arg(index + 1));
    args_[index].value = value;
}

void ProcedureCall::Raise(const QString& message) const {
    throw EDbError(message, QStringLiteral("50000"));
}

ProcedureRegistry& ProcedureRegistry::Instance() {
    // A function-local static, built on first use.
    static ProcedureRegistry registry;
    return registry;
}

void ProcedureRegistry::AddProcedure(const QString& name, ProcParams params, Procedure procedure) {
    // Lower-cased keys make lookups ignore case. Registering a name again replaces the earlier
    // entry.
    procedures_.insert(name.toLower(), {std::move(params), std::move(procedure)});
}

void ProcedureRegistry::AddFunction(const QString& name, FieldType result, ServerFunction function) {
    functions_.insert(name.toLower(), {result, std::move(function)});
}

const ProcedureEntry* ProcedureRegistry::FindProcedure(const QString& name) const {
    const auto it = procedures_.constFind(name.toLower());
    return it == procedures_.constEnd() ? nullptr : &*it;
}

void ProcedureRegistry::Convert(const QString& procedure, const ProcParams& params, QList<ProcArg>& args) {
    // Fewer arguments than declared are accepted; only the supplied ones are checked, by position.
    if (args.size() > params.size())
        throw EDbError(QStringLiteral("过程或函数 '%1' 指定了过多的参数.").arg(procedure),
                       QStringLiteral("8144"));
    for (int i = 0; i < args.size(); ++i) {
        const ProcParam& param = params[i];
        if (param.output && !args[i].output)
            throw EDbError(QStringLiteral("过程 '%1' 的参数 '@%2' 是输出参数, 调用时须标明 out.")
                               .arg(procedure, param.name));
        // Only money is converted here; every other declared kind leaves the value as the caller
        // bound it.
        if (param.type == FieldType::Money)
            args[i].value = ToMoneyValue(param.name, args[i].value);
    }
}

QVariant ToMoneyValue(const QString& name, const QVariant& value) {
    // Null values, invalid values and values already holding Money pass through unchanged.
    if (value.isNull() || !value.isValid() || value.metaType() == QMetaType::fromType<qn::Money>())
        return value;
    // A double is first written with four decimals, so 1.5 becomes "1.5000" before parsing. Other
    // types are parsed from their trimmed text.
    const QString text = value.metaType().id() == QMetaType::Double
                             ? QString::number(value.toDouble(), 'f', 4)
                             : value.toString().trimmed();
    const std::optional<qn::Money> parsed = qn::Money::Parse(text);
    if (!parsed)
        throw EDbError(QStringLiteral("参数[%1]的值[%2]不是有效的金额.").arg(name, value.toString()));
    return QVariant::fromValue(*parsed);
}

const FunctionEntry* ProcedureRegistry::FindFunction(const QString& name) const {
    const auto it = functions_.constFind(name.toLower());
    return it == functions_.constEnd() ? nullptr : &*it;
}

} // namespace qndb
