// Identifiers, sequences and stored user parameters.

#include "database/engine/procedureregistry.h"
#include "database/procedures/counters.h"
#include "database/procedures/userparameters.h"

namespace qndb {

namespace {

// Core_NewID ObjectName, ColName, @Value out
void CoreNewId(ProcedureCall& call) {
    // Both names are trimmed before the draw, so " VBL1" and "VBL1" share one counter row.
    // Argument 2 is the Value out parameter, the third one registered.
    call.SetOut(2, DrawIdentifier(call.Db(), call.ArgText(0).trimmed(), call.ArgText(1).trimmed()));
}

// Core_Sequences_NextVal ID, @Value out: the next value, never below MinValue; past MaxValue
// the call fails rather than hand out a number twice.
void CoreSequencesNextVal(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 id = call.ArgInt(0);
    const RowSet object =
        db.Run(QStringLiteral("SELECT MinValue, MaxValue FROM Core_SequenceObjects WHERE ID = ?"), {id});
    if (object.IsEmpty())
        call.Raise(QStringLiteral("序列对象[%1]不存在.").arg(id));
    const qint64 minValue = object.Value(0, 0).toLongLong();
    const qint64 maxValue = object.Value(0, 1).toLongLong();
    // The row is seeded at MinValue - 1, so the first update below hands out exactly MinValue
    // (MinValue 100: the row holds 99, the update returns 100). ON CONFLICT DO NOTHING leaves a
    // row that already exists untouched.
    db.Run(QStringLiteral("INSERT INTO Core_Sequences(ID, Value) VALUES(?, ?) ON CONFLICT (ID) DO NOTHING"),
           {id, minValue - 1});
    // The CASE lifts a stored value that lies below MinValue up to MinValue itself: Value 120 with
    // MinValue 500 gives 500, not 121. Otherwise the value grows by one, and RETURNING gives it
    // back in the same statement.
    const RowSet next =
        db.Run(QStringLiteral("UPDATE Core_Sequences SET Value = CASE WHEN Value + 1 < ? THEN ? "
                              "ELSE Value + 1 END WHERE ID = ? RETURNING Value"),
               {minValue, minValue, id});
    const qint64 value = next.Value(0, 0).toLongLong();
    // The check runs after the increment. Value only grows, so once it is past MaxValue every
    // later call for this ID is refused as well.
    if (value > maxValue)
        call.Raise(QStringLiteral("序列[%1]已超过最大值%2.").arg(id).arg(maxValue));
    call.SetOut(1, value);
}

// SavedOneUserParameters ProductID, ProgramID, ParamNo, UserID, PName, PValue, PDescrip, Privilege
void SavedOneUserParameters(ProcedureCall& call) {
    // The name is checked after trimming: it must not be blank and may hold at most 128
    // characters.
    const QString name = call.ArgText(4).trimmed();
    if (name.isEmpty())
        call.Raise(QStringLiteral("参数名称不能为空."));
    if (name.size() > 128)
        call.Raise(QStringLiteral("参数名称[%1]超过128个字符.").arg(name));
    // The key is built from arguments 0, 1, 2, 7 and 3, so Privilege comes before UserID, unlike
    // their registered order.
    SaveUserParameterRow(
        call.Db(), {call.ArgInt(0), call.ArgInt(1), call.ArgInt(2), call.ArgInt(7), call.ArgInt(3)}, name,
        call.ArgText(5), call.ArgText(6), {QStringLiteral("UserID=%1").arg(call.ArgInt(3)), false});
}

} // namespace

// Each list gives the positions that ArgText, ArgInt and SetOut use in the handlers. The trailing
// true marks an out parameter.
void RegisterCoreProcedures(ProcedureRegistry& registry) {
    registry.AddProcedure(QStringLiteral("Core_NewID"),
                          {{QStringLiteral("ObjectName"), FieldType::Text},
                           {QStringLiteral("ColName"), FieldType::Text},
                           {QStringLiteral("Value"), FieldType::Integer, true}},
                          CoreNewId);
    registry.AddProcedure(
        QStringLiteral("Core_Sequences_NextVal"),
        {{QStringLiteral("ID"), FieldType::Integer}, {QStringLiteral("Value"), FieldType::Integer, true}},
        CoreSequencesNextVal);
    registry.AddProcedure(QStringLiteral("SavedOneUserParameters"),
                          {{QStringLiteral("ProductID"), FieldType::Integer},
                           {QStringLiteral("ProgramID"), FieldType::Integer},
                           {QStringLiteral("ParamNo"), FieldType::Integer},
                           {QStringLiteral("UserID"), FieldType::Integer},
                           {QStringLiteral("PName"), FieldType::Text},
                           {QStringLiteral("PValue"), FieldType::Text},
                           {QStringLiteral("PDescrip"), FieldType::Text},
                           {QStringLiteral("Privilege"), FieldType::Integer}},
                          SavedOneUserParameters);
}

} // namespace qndb
