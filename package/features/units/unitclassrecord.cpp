/*
 * Loads, edits, checks and saves one class row. Open must run first, because it sets start_,
 * reloads the parents list and fills the single-record row. Prefix, Check and Save all read that
 * state. Prefix takes the code prefix from the parent chosen in the row. Check calls Prefix for
 * the code rules and then asks the database whether the code is taken. Save hands the row to
 * SaveUnitRow with a binder for the three values besides the key.
 */
#include "package/features/units/unitclassrecord.h"

#include "package/core/helpers.h"
#include "package/db/coredm.h"
#include "package/features/units/unitclasses.h"
#include "package/features/units/unitrefusal.h"
#include "package/features/units/unitrules.h"
#include "package/features/units/unitsave.h"

namespace {

// The parameter names match the row's field names, so the binder in Save finds them by name. BEC01
// is in and out, so a new class gets its identifier back.
const char* const kSave = "Exec QNpatient_BEC1_Save :BEC01 out, :BEC01A, :BEC02, :BEC03";

} // namespace

// The row holds one record with the four columns that Open, Check and Save read. The sizes 20 and
// 64 are the lengths Save binds the code and name with.
TUnitClassRecord::TUnitClassRecord() {
    row_.AddField(QStringLiteral("BEC01"), ftInteger);
    row_.AddField(QStringLiteral("BEC01A"), ftInteger);
    row_.AddField(QStringLiteral("BEC02"), ftString, 20);
    row_.AddField(QStringLiteral("BEC03"), ftString, 64);
    row_.Open();
}

// A field without a caption answers its own name, so "BEC01" gives "BEC01".
QString TUnitClassRecord::CaptionOf(const QString& field) {
    if (field == QLatin1String("BEC01A"))
        return QStringLiteral("上级");
    if (field == QLatin1String("BEC02"))
        return QStringLiteral("编码");
    if (field == QLatin1String("BEC03"))
        return QStringLiteral("名称");
    return field;
}

QString TUnitClassRecord::Text(const QString& field) const {
    return row_.FieldByName(field).AsString().trimmed();
}

void TUnitClassRecord::Open(const TUnitDialogStart& start) {
    // This is stored first, because Prefix compares the chosen parent with start_.Owner.
    start_ = start;
    TCoreDM& dm = RequireCoreDM();
    dm.OpenScriptFmtToTable(parents_, {}, kClassesScript, false, true, false);
    // A class is never offered as its own parent.
    if (!start.Appending()) {
        // With start.Id 12 the filter reads " BEC01 <> 12", which hides the class from its own
        // parent list.
        parents_.SetFilter(QStringLiteral(" BEC01 <> %1").arg(start.Id));
        parents_.SetFiltered(true);
    }
    row_.EmptyTable();
    row_.Append();
    // The identifier -1 tells the save to number the class. The parent is preset to start.Owner,
    // so Prefix answers start.Prefix until another parent is picked. The row stays unposted in
    // append state.
    if (start.Appending()) {
        row_.FieldByName(QStringLiteral("BEC01")).SetAsInteger(-1);
        row_.FieldByName(QStringLiteral("BEC01A")).SetAsInteger(start.Owner);
        return;
    }
    TMemTable stored;
    dm.OpenScriptFmtToTable(stored, {start.Id}, kClassScript, false, true, false);
    if (stored.IsEmpty()) {
        // The appended empty record is dropped before raising, so no blank row is left behind.
        row_.Cancel();
        throw EQnError(QStringLiteral("合约单位分类[%1]不存在.").arg(start.Id));
    }
    // Only these four columns are copied by name. Post leaves the row in browse state, so a later
    // Cancel has nothing to drop.
    for (const char* field : {"BEC01", "BEC01A", "BEC02", "BEC03"})
        row_.FieldByName(QString::fromLatin1(field))
            .SetValue(stored.FieldByName(QString::fromLatin1(field)).Value());
    row_.Post();
}

QString TUnitClassRecord::Prefix() const {
    // If opened with Owner 3 and Prefix "01", keeping parent 3 gives "01", while choosing 5 looks
    // up class 5's code in parents_.
    const int chosen = row_.FieldByName(QStringLiteral("BEC01A")).AsInteger();
    if (chosen == start_.Owner)
        return start_.Prefix;
    return TUnitClasses::CodeOf(parents_, chosen);
}

void TUnitClassRecord::Check() const {
    const QString code = Text(QStringLiteral("BEC02"));
    // A code that is only the prefix counts as missing, so prefix "01" and code "01" are refused
    // here.
    if (unitrules::CodeMissing(code, Prefix()))
        throw EUnitRefusal(QStringLiteral("BEC02"), QStringLiteral("编码不能为空."));
    if (const QString refusal = unitrules::CodeRefusal(code, Prefix()); !refusal.isEmpty())
        throw EUnitRefusal(QStringLiteral("BEC02"), refusal);
    QString taken;
    // The code goes quoted together with the record's own identifier (-1 for a new class). Any
    // BEC01 answered refuses the code.
    RequireCoreDM().QueryScriptValue(kCodeTakenScript, {qn::QuotedStr(code), Id()}, QStringLiteral("BEC01"),
                                     false, taken);
    if (!taken.isEmpty())
        throw EUnitRefusal(QStringLiteral("BEC02"), QStringLiteral("编码已经存在."));
    if (Text(QStringLiteral("BEC03")).isEmpty())
        throw EUnitRefusal(QStringLiteral("BEC03"), QStringLiteral("名称不能为空."));
}

void TUnitClassRecord::Save() {
    // SaveUnitRow binds BEC01 itself from the appending flag. The binder only adds the parent and
    // the trimmed code and name with their sizes.
    SaveUnitRow(row_, QStringLiteral("BEC01"), QString::fromLatin1(kSave), start_.Appending(),
                [this](qndb::Params& p) {
                    p.ByName(QStringLiteral("BEC01A"))
                        .SetInteger(row_.FieldByName(QStringLiteral("BEC01A")).AsInteger());
                    p.ByName(QStringLiteral("BEC02")).SetText(Text(QStringLiteral("BEC02")), 20);
                    p.ByName(QStringLiteral("BEC03")).SetText(Text(QStringLiteral("BEC03")), 64);
                });
}
