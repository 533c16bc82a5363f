/*
 * Holds one patient's card for one stay. Load reads the card row, the stays and the merges through
 * numbered scripts. The stay choosers re-read only the card row, using the stored patient_ and
 * stay_. UndoMerge runs the undo procedure and then calls Load again with the same patient and
 * stay, so all three tables reflect the undo.
 */
#include "package/features/patient/patientcard.h"

#include "database/engine/query.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"

void TPatientCard::Load(qint64 patient, int stay) {
    // patient_ and stay_ are set before any read, because ChooseStay compares against stay_ and
    // every later re-read takes its arguments from them.
    patient_ = patient;
    stay_ = stay;
    TCoreDM& dm = RequireCoreDM();
    dm.OpenScriptFmtToTable(stays_, {patient}, 11954, false, true, false);
    dm.OpenScriptFmtToTable(merges_, {patient}, 11955, false, true, false);
    // Script 1317 takes the stay before the patient, here and in both choosers.
    dm.OpenScriptFmtToTable(row_, {stay, patient}, 1317, false, true, false);
}

void TPatientCard::ChooseStay(int stay) {
    // A repeat of the current stay skips the re-read, as 0 does.
    if (stay == 0 || stay == stay_)
        return;
    stay_ = stay;
    RequireCoreDM().OpenScriptFmtToTable(row_, {stay, patient_}, 1317, false, true, false);
}

void TPatientCard::ChooseVisit(qint64 visit) {
    // A visit missing from the stays leaves the card as it was; a found one becomes the stays'
    // current row, and its VAE19 is read from that row.
    if (!stays_.Locate(QStringLiteral("VAE01"), visit))
        return;
    stay_ = stays_.FieldByName(QStringLiteral("VAE19")).AsInteger();
    RequireCoreDM().OpenScriptFmtToTable(row_, {stay_, patient_}, 1317, false, true, false);
    // After the re-read, the card row moves to the visit itself, because several rows of the same
    // stay number can come back.
    row_.Locate(QStringLiteral("VAE01"), visit);
}

qint64 TPatientCard::Visit() const {
    const TMemField* visit = row_.FindField(QStringLiteral("VAE01"));
    // 0 when the card has no VAE01 column or no row.
    return visit && !row_.IsEmpty() ? visit->AsLargeInt() : 0;
}

bool TPatientCard::CanUndoMerge() const {
    const TMemField* undone = merges_.FindField(QStringLiteral("撤销时间"));
    // True only when the merges table has rows and its first row's 撤销时间 is null.
    return undone && !merges_.IsEmpty() && merges_.RowValue(0, undone->Index()).isNull();
}

void TPatientCard::UndoMerge() {
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QStringLiteral("Exec QNPatient_VAA1_MergeUndo :VAA01, :UserName"));
    query->Parameters().ByName(QStringLiteral("VAA01")).SetInteger(patient_);
    query->Parameters().ByName(QStringLiteral("UserName")).SetText(QNUserInfo::EmpName());
    // The procedure runs under the user's name; the Load that follows makes CanUndoMerge read the
    // updated merges.
    dm.ExecQuery(*query, false, 14, QStringLiteral("撤销病人合并"), true, true, false);
    Load(patient_, stay_);
}
