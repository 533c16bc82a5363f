/*
 * Describes the patient register's five categories in a table, and builds and loads their lists.
 * The register keeps the current category, ward choice and paging flag (more_) across calls. Start
 * must run first, because it loads the wards and fixes the date condition that every later load
 * uses. "All patients" is fetched in pages keyed on VAA01, while the other categories load whole
 * or go through the named query for a ward. The current-row helpers read list_'s cursor and return
 * 0 or empty values on an empty list.
 */
#include "package/features/patient/patientregister.h"

#include "database/engine/query.h"
#include "package/core/format.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"
#include "package/db/reportquery.h"

#include <algorithm>

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");

struct Category {
    const char* caption;
    int script;
    bool wardFilter;
};
// Indexed by TCategory value, so the order of entries must follow the enum from AllPatients
// through Observation.
const Category kCategories[TPatientRegister::CategoryCount] = {
    {"所有病人", 1280, false}, {"在院病人", 1276, true}, {"出院病人", 1277, true},
    {"门诊病人", 1278, false}, {"留观病人", 1279, true},
};

QVariant Current(const TMemTable& table, const char* field) {
    const TMemField* found = table.FindField(QString::fromLatin1(field));
    // A missing field or an empty table gives an invalid QVariant. Its toInt and toLongLong are 0,
    // so CurrentPatient answers 0 on an empty list.
    return found && !table.IsEmpty() ? found->Value() : QVariant();
}

} // namespace

QString TPatientRegister::CategoryCaption(int category) {
    return category >= 0 && category < CategoryCount ? QString::fromUtf8(kCategories[category].caption)
                                                     : QString();
}

int TPatientRegister::ScriptOf(int category) {
    return category >= 0 && category < CategoryCount ? kCategories[category].script : 0;
}

bool TPatientRegister::HasWardFilter(int category) {
    return category >= 0 && category < CategoryCount && kCategories[category].wardFilter;
}

QString TPatientRegister::DateCondition(const QDate& today) {
    // The span starts at midnight seven days before today and ends at 23:59:59 today, which covers
    // eight calendar days.
    return QStringLiteral(" and VAA75 between '") + today.addDays(-7).toString(kDay) +
           QStringLiteral(" 00:00:00'") + QStringLiteral(" and ") + u'\'' + today.toString(kDay) +
           QStringLiteral(" 23:59:59'");
}

QString TPatientRegister::QueryParamText(int ward, int category, const QDate& today, bool withDates) {
    // Lines are joined with CRLF as name=value pairs. For example, ward 12 in category 1 gives
    // "BCK01=12" and "Atype=1" on two lines.
    QString text = QStringLiteral("BCK01=%1\r\nAtype=%2").arg(ward).arg(category);
    if (withDates)
        text += QStringLiteral("\r\nBDate=") + today.addDays(-7).toString(kDay) +
                QStringLiteral(" 00:00:00") + QStringLiteral("\r\nEDate=") + today.toString(kDay) +
                QStringLiteral(" 23:59:59");
    return text;
}

bool TPatientRegister::ColumnVisible(const QString& column, int category) {
    if (column == u"VAA64")
        return category == AllPatients;
    if (column == u"VAC46")
        return category == Outpatients;
    if (column == u"VAE83")
        return category == InHospital || category == Discharged || category == Observation;
    // This runs after the three single-column checks, so those columns keep their own rules. For
    // example, VAA04 is hidden only for outpatients.
    for (const char* stay : {"VAA04", "VAE19", "VAE11", "ABK02", "InDept", "InWard"})
        if (column == QLatin1String(stay))
            return category != Outpatients;
    if (column == u"VAA03")
        return category == AllPatients || category == Outpatients || category == Observation;
    if (column == u"VAE44")
        return category == InHospital || category == Discharged || category == Observation;
    // Any column not named above is shown in every category.
    return true;
}

void TPatientRegister::LoadList(TMemTable& table, int category, const QString& condition) {
    RequireCoreDM().OpenScriptFmtToTable(table, {condition}, ScriptOf(category), false, true, false);
}

QString TPatientRegister::PageSql(int category, const QString& condition, qint64 after, int rows,
                                  const QString& order) {
    QString filter = condition;
    // The key condition is applied inside the script's own filter, so each later page starts after
    // the highest id already fetched.
    if (after > 0)
        filter += QStringLiteral(" and a.VAA01 > ") + QString::number(after);
    QString sql = Format(RequireCoreDM().GetScript(ScriptOf(category)), {filter}).trimmed();
    // Trailing semicolons are removed because the script becomes a subquery, where a terminator
    // would break the statement.
    while (sql.endsWith(u';'))
        sql.chop(1);
    // The script stays as it is written (its own order, its own comments): the page is taken
    // around it, in the order of the patients, which the index of the key gives.
    return QStringLiteral("SELECT * FROM (\n%1\n) page ORDER BY %2 LIMIT %3")
        .arg(sql, order, QString::number(rows));
}

bool TPatientRegister::LoadPage(TMemTable& table, int category, const QString& condition, qint64 after,
                                int rows) {
    // When a page is appended, the old count is kept so that only the rows just added are counted.
    const int before = after > 0 ? table.RowCount() : 0;
    RequireCoreDM().OpenSqlToTable(table, PageSql(category, condition, after, rows), false, after <= 0,
                                   false);
    // A full page means more may follow. For example, 200 of 200 rows gives true and 137 gives
    // false. If exactly 200 patients remain, one further call fetches nothing and answers false.
    return table.RowCount() - before >= rows;
}

qint64 TPatientRegister::LastPatient(const TMemTable& table) {
    const int id = table.FieldIndex(QStringLiteral("VAA01"));
    qint64 last = 0;
    // The maximum over all rows is taken instead of the last row, so the start of the next page
    // does not depend on the list's display order. Without a VAA01 field the loop does not run and
    // the result is 0.
    for (int i = 0; id >= 0 && i < table.RowCount(); ++i)
        last = std::max(last, table.RowValue(i, id).toLongLong());
    return last;
}

void TPatientRegister::LoadMore() {
    if (!more_)
        return;
    // The start is derived from the rows already loaded, so the list must not have been replaced
    // by a query for a ward in the meantime; ChooseWard and Filter clear more_ for that reason.
    more_ = LoadPage(list_, category_, dateCondition_, LastPatient(list_));
}

void TPatientRegister::Start(const QDate& today) {
    RequireCoreDM().OpenScriptToTable(wards_, 590, false, true, false);
    dateCondition_ = DateCondition(today);
}

void TPatientRegister::LoadCategory(int category) {
    category_ = category;
    ward_ = -1;
    Refresh();
}

void TPatientRegister::Refresh() {
    // The filter is removed before reloading and then reapplied, so a filter on a ward from before
    // does not hide the fresh rows.
    list_.SetFiltered(false);
    // Only the paged category can set this back to true; a full list has nothing further to fetch.
    more_ = false;
    if (category_ == AllPatients)
        more_ = LoadPage(list_, category_, dateCondition_);
    else
        LoadList(list_, category_, dateCondition_);
    ApplyWardFilter();
}

void TPatientRegister::ApplyWardFilter() {
    // A ward of 0 or less, or a category without a ward filter, leaves the list unfiltered.
    if (HasWardFilter(category_) && ward_ > 0) {
        list_.SetFilter(QStringLiteral("BCK01C=") + QString::number(ward_));
        list_.SetFiltered(true);
    }
}

void TPatientRegister::ChooseWard(int ward, const QDate& today) {
    ward_ = ward;
    // The named query replaces the list and has no paging, so LoadMore must not append to it.
    more_ = false;
    Report_Query::RunByName(&list_, QStringLiteral("QN.S.QueryPatient"),
                            QueryParamText(ward, category_, today, true), false);
}

void TPatientRegister::Filter(int ward) {
    ward_ = ward;
    more_ = false;
    Report_Query::RunByName(&list_, QStringLiteral("QN.S.QueryPatient"),
                            QueryParamText(ward, category_, QDate(), false), true);
}

TPatientRegister::TRowState TPatientRegister::RowState() const {
    TRowState state;
    if (list_.IsEmpty())
        return state;
    // A VAA61 of 2 marks a record merged away, and 0 is the only value that allows Stop. Card and
    // Convert are allowed on any non-empty list.
    const int use = Current(list_, "VAA61").toInt();
    const bool merged = use == 2;
    state.Card = state.Convert = true;
    state.Modify = state.Merge = state.BlackList = !merged;
    state.Stop = use == 0;
    return state;
}

qint64 TPatientRegister::CurrentPatient() const {
    return Current(list_, "VAA01").toLongLong();
}

qint64 TPatientRegister::CurrentVisit() const {
    return Current(list_, "VAE01").toLongLong();
}

QString TPatientRegister::CurrentText(const char* field) const {
    return Current(list_, field).toString();
}

QString TPatientRegister::ReadmissionRefusal(qint64 patient) {
    TMemTable open;
    RequireCoreDM().OpenScriptFmtToTable(open, {patient}, 1135, false, true, false);
    // An empty string means re-admission is allowed; any row from script 1135 for the patient
    // refuses it.
    return open.IsEmpty() ? QString() : QStringLiteral("当前病人存在还未出院的住院记录，不允许再次入院.");
}

void TPatientRegister::ConvertToInpatient(qint64 patient) {
    TCoreDM& dm = RequireCoreDM();
    dm.RunSql(nullptr, dm.GetScriptFmt(654, {2, patient}), true);
}

void TPatientRegister::StopCurrent() {
    if (list_.IsEmpty())
        return;
    TCoreDM& dm = RequireCoreDM();
    // The database update runs before the local row is deleted, so if RunSql throws, the row stays
    // in the list.
    dm.RunSql(nullptr, dm.GetScriptFmt(1301, {CurrentPatient()}), true);
    list_.Delete();
}

void TPatientRegister::BlackList(qint64 patient, int type, const QString& memo) {
    // The remark is checked before the patient, so an empty remark raises even for patient 0; a
    // patient of 0 or less with a remark does nothing.
    if (memo.trimmed().isEmpty())
        throw EQnError(QStringLiteral("备注信息不能为空。"));
    if (patient <= 0)
        return;
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QStringLiteral(
        "Exec QNPatient_VDF1_Update :VAA01 , :EmpId , :EmpName , :AMemo , :ExpiryDate , :Type"));
    // Bound by position: the window's name and the procedure's may differ (":Atype").
    qndb::Params& p = query->Parameters();
    p[0].SetInteger(patient);
    p[1].SetInteger(QNUserInfo::EmpId());
    p[2].SetText(QNUserInfo::EmpName());
    p[3].SetText(memo);
    // The expiry is a fixed text date placed far in the future.
    p[4].SetText(QStringLiteral("9999-12-31"));
    p[5].SetInteger(type);
    // The six values are set by index and must follow the order of the placeholders in the
    // statement above.
    dm.ExecQuery(*query, false, 0, QString(), true, true, false);
}
