/*
 * Holds one patient's editable row, loaded by Load() from script 601, and keeps its derived fields
 * in step. Each Changed/Take method wraps its writes in EditRow()/PostRow(), and every post runs
 * the BeforePost hook set in the constructor, which refreshes the name abbreviations.
 * cardBirthDate_ is shared between TakeCard and CheckTypedBirthDate and is cleared by Load.
 * SetPatient must come before Load and Save, because both read vaa01_. Save posts the row, builds
 * the XML from it and runs the update procedure, turning the one known refusal into a result
 * value.
 */
#include "package/features/patient/patientrecord.h"

#include "common/money.h"
#include "database/engine/dberror.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/db/commonutil.h"
#include "package/db/coredm.h"

#include <QDir>

// Save compares the database message to this text character for character, so it must match the
// procedure's text exactly.
QString TPatientRecord::MemberCardTakenText() {
    return QStringLiteral("此VIP卡号已经存在，请检查！");
}

TPatientRecord::TPatientRecord() {
    // Every post of row_, including those in BirthDateChanged, AgeChanged, TakeCard and Save,
    // recomputes ABBRP and ABBRW from the current name.
    row_.BeforePost = [this](TMemTable&) { UpdateAbbreviations(); };
}

void TPatientRecord::SetPatient(int vaa01, int vac01, int vae01) {
    vaa01_ = vaa01;
    vac01_ = vac01;
    vae01_ = vae01;
}

void TPatientRecord::LoadDictionaries() {
    for (const TPatientDictionary& d : PatientDictionaries()) {
        auto table = std::make_unique<TMemTable>();
        RequireCoreDM().OpenScriptToTable(*table, d.scriptNo, false, true, false);
        // The map is keyed by script number, so a number listed twice keeps only the last table;
        // Dictionary() uses at(), which throws std::out_of_range for a number that was never
        // loaded.
        dictionaries_[d.scriptNo] = std::move(table);
    }
}

void TPatientRecord::Load() {
    bool ok = false;
    const int mode = QnApplication().ReadUserParameter(9999, 9999, 58, 1).trimmed().toInt(&ok);
    // A parameter that is blank or not a number falls back to age mode 0.
    ageMode_ = ok ? mode : 0;
    RequireCoreDM().OpenScriptFmtToTable(row_, {vaa01_, 0}, 601, false, true, false);
    // Cleared so that a card read for the previous patient no longer binds the birth date typed
    // for this one.
    cardBirthDate_.reset();
}

// --- Derived values ---

void TPatientRecord::BirthDateChanged(const QDate& date) {
    int age = 0;
    QString unit;
    // The age and its unit are computed from midnight of the date, before the row is opened for
    // editing.
    RequireCoreDM().CalcAge(age, unit, QDateTime(date, QTime(0, 0)), ageMode_);
    EditRow();
    row_.FieldByName(QStringLiteral("VAA12")).SetAsDateTime(QDateTime(date, QTime(0, 0)));
    row_.FieldByName(QStringLiteral("VAA10")).SetAsInteger(age);
    row_.FieldByName(QStringLiteral("AAU01")).SetAsString(unit);
    PostRow();
}

void TPatientRecord::AgeChanged() {
    TMemField& birth = row_.FieldByName(QStringLiteral("VAA12"));
    EditRow();
    // With a null birth date the row is only posted: the typed age is kept and no date is derived
    // from it.
    if (!birth.IsNull()) {
        const int age = row_.FieldByName(QStringLiteral("VAA10")).AsInteger();
        birth.SetAsDateTime(
            RequireCoreDM().ServerDateBack(age, row_.FieldByName(QStringLiteral("AAU01")).AsString()));
    }
    PostRow();
}

void TPatientRecord::UnitChanged() {
    const QString unit = row_.FieldByName(QStringLiteral("AAU01")).AsString();
    TMemField& birth = row_.FieldByName(QStringLiteral("VAA12"));
    const int age = row_.FieldByName(QStringLiteral("VAA10")).AsInteger();
    TCoreDM& dm = RequireCoreDM();
    EditRow();
    // In years the old month and day are kept and only the year moves back by the age. Any other
    // unit, or an empty birth date, takes the server date counted back by the age in that unit.
    if (unit == QStringLiteral("Y") && !birth.IsNull())
        birth.SetAsDateTime(
            QDateTime(BirthDateForYears(birth.AsDateTime().date(), age, dm.LocalNow().date()), QTime(0, 0)));
    else
        birth.SetAsDateTime(dm.ServerDateBack(age, unit));
    PostRow();
}

void TPatientRecord::TakeCard(const IQNIDCardInfo& card, bool withName) {
    EditRow();
    if (withName)
        row_.FieldByName(QStringLiteral("VAA05")).SetAsString(card.Name);
    row_.FieldByName(QStringLiteral("VAA10")).SetAsInteger(card.Age);
    row_.FieldByName(QStringLiteral("VAA15")).SetAsString(card.IdNumber);
    row_.FieldByName(QStringLiteral("VAA12")).SetAsDateTime(QDateTime(card.BirthDate, QTime(0, 0)));
    row_.FieldByName(QStringLiteral("ABW01")).SetAsString(QString::number(card.Sex));
    row_.FieldByName(QStringLiteral("ABQ02")).SetAsString(card.Nation);
    PostRow();
    // This is set after the post, so a later CheckTypedBirthDate compares typed dates against this
    // card's date.
    cardBirthDate_ = card.BirthDate;
}

bool TPatientRecord::DecodeIdNumber(IQNIDCard& reader) {
    const QString number = row_.FieldByName(QStringLiteral("VAA15")).AsString().trimmed();
    if (number.isEmpty())
        return false;
    IQNIDCardInfo info;
    // Any result other than QN_OK counts as not decoded, and the row is left untouched.
    if (reader.DecodeIdNumber(number, 0, info) != qn::QN_OK)
        return false;
    // withName is false, so the name already typed is kept and only the other card fields are
    // overwritten.
    TakeCard(info, false);
    return true;
}

void TPatientRecord::CopyPicked(const TPatientPicker& picker,
                                const std::function<QString(const QString&)>& picked) {
    CopyPickedRow(row_, picker, picked);
}

QDate TPatientRecord::CheckTypedBirthDate(const QString& typed) const {
    QString error;
    const std::optional<QDate> date = CheckBirthDate(typed, &error);
    if (!date)
        throw EQnError(error);
    // Only a card read or a number decoded here says what the birth date must be.
    const bool hasNumber = !row_.FieldByName(QStringLiteral("VAA15")).AsString().trimmed().isEmpty();
    // Both conditions are needed. After Load with no card read, or with the number field blank,
    // any well-formed date passes.
    if (hasNumber && cardBirthDate_ && *cardBirthDate_ != *date)
        throw EQnError(QStringLiteral("出生日期与身份证上出生日期不符，请检查！"));
    return *date;
}

// --- Posting and saving ---

void TPatientRecord::EditRow() {
    // Edit is called only from browse, so a row that is already being edited or inserted keeps its
    // state and its pending changes.
    if (row_.State() == dsBrowse)
        row_.Edit();
}

void TPatientRecord::PostRow() {
    if (row_.Editing())
        row_.Post();
}

void TPatientRecord::UpdateAbbreviations() {
    const QString name = row_.FieldByName(QStringLiteral("VAA05")).AsString();
    QString pinyin;
    QString wubi;
    CommonUtil().InputCode(name, 1, pinyin, false);
    CommonUtil().InputCode(name, 2, wubi, false);
    row_.FieldByName(QStringLiteral("ABBRP")).SetAsString(pinyin);
    row_.FieldByName(QStringLiteral("ABBRW")).SetAsString(wubi);
}

TPatientRecord::TSaveResult TPatientRecord::Save() {
    // Edit followed by post forces BeforePost to run even when nothing changed, so the
    // abbreviations are always current in the XML.
    EditRow();
    PostRow();
    const QString cardNo = row_.FieldByName(QStringLiteral("VAA02")).AsString().trimmed();
    TQnApplication& gateway = QnApplication();
    QnRef<IQNXMLDocument> doc = gateway.NewXmlDocument();
    const QString xml = BuildPatientSaveXml(row_, *doc, vac01_, vae01_);
    bool written = false;
    doc->SaveToFile(QDir(gateway.GetPathInfo().WorkFolder).filePath(QStringLiteral("VAA1.xml")), written);

    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(PatientSaveStatement(vaa01_));
    query->Parameters().ByName(QStringLiteral("XML")).SetText(xml);
    query->Parameters().ByName(QStringLiteral("State")).SetInteger(0);
    // With a card number the procedure makes sure no other patient holds it.
    query->Parameters().ByName(QStringLiteral("lVip")).SetInteger(cardNo.isEmpty() ? 0 : 1);
    const TMemField& prepaid = row_.FieldByName(QStringLiteral("VBM04"));
    query->Parameters()
        .ByName(QStringLiteral("lVBM04"))
        .SetMoney(prepaid.IsNull() ? qn::Money() : prepaid.AsMoney());
    query->Parameters().ByName(QStringLiteral("lBCE01")).SetInteger(QNUserInfo::EmpId());
    try {
        RequireCoreDM().ExecQuery(*query, true, 11, QString(), true, true, false);
    } catch (const qndb::EDbError& e) {
        // Only the exact card-taken message becomes a result; every other database error is
        // rethrown unchanged.
        if (e.Message() == MemberCardTakenText())
            return TSaveResult::MemberCardTaken;
        throw;
    }
    return TSaveResult::Saved;
}
