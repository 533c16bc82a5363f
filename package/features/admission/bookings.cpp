#include "package/features/admission/bookings.h"

#include "package/core/qnapplication.h"
#include "package/db/coredm.h"
#include "package/features/admission/registrationrecord.h"

namespace {

// A birth date of 30 December 1899 is the old systems' "none".
const QDate kNoBirthDate(1899, 12, 30);

std::optional<TStaffName> StaffOf(TMemTable& found) {
    if (found.IsEmpty() || found.FieldByName(QStringLiteral("BCE01")).AsInteger() <= 0)
        return std::nullopt;
    return TStaffName{found.FieldByName(QStringLiteral("BCE01")).AsInteger(),
                      found.FieldByName(QStringLiteral("BCE03")).AsString()};
}

void CopyPerson(TRegistrationRecord& record, TMemTable& person) {
    TMemTable& row = record.Row();
    if (row.State() == dsBrowse)
        row.Edit();
    const auto set = [&](const char* field, const QVariant& value) {
        if (TMemField* f = row.FindField(QString::fromLatin1(field)))
            f->SetValue(value);
    };
    const auto from = [&](const char* field) {
        return person.FieldByName(QString::fromLatin1(field)).Value();
    };
    set("VAA01", 0);
    for (const auto& [source, target] :
         {std::pair{"SCA06", "VAA05"}, std::pair{"ABW01", "ABW01"}, std::pair{"SCA22", "VAA15"},
          std::pair{"AAT02", "AAT02"}, std::pair{"ACC02", "ACC02"}, std::pair{"ABQ02", "ABQ02"},
          std::pair{"SCA25", "VAE64"}, std::pair{"SCA26", "VAE71"}, std::pair{"SCA17", "VAE70"}})
        set(target, from(source));
    const TMemField& birth = person.FieldByName(QStringLiteral("SCA11"));
    if (!birth.IsNull() && birth.AsDateTime().date() != kNoBirthDate)
        record.SetBirthDate(birth.AsDateTime());
    else
        set("VAE46", from("SCA12"));
    row.Post();
}

} // namespace

void LoadBooking(TRegistrationRecord& record, int bookingId) {
    if (bookingId <= 0)
        return;
    TCoreDM& dm = RequireCoreDM();
    TMemTable booking;
    dm.OpenScriptFmtToTable(booking, {bookingId}, 11903, false, true, false);
    const int patient = booking.IsEmpty() ? 0 : booking.FieldByName(QStringLiteral("VAA01")).AsInteger();
    if (patient > 0) {
        record.LoadPatient(patient);
        return;
    }
    TMemTable person;
    dm.OpenScriptFmtToTable(person, {bookingId}, 11904, false, true, false);
    record.ForgetPatient();
    if (!person.IsEmpty())
        CopyPerson(record, person);
}

std::optional<TStaffName> CustomerManager(int customerId) {
    TMemTable found;
    RequireCoreDM().OpenScriptFmtToTable(found, {customerId}, 10213, false, true, false);
    return StaffOf(found);
}

std::optional<TStaffName> BookingConsultant(int visitId) {
    TMemTable found;
    RequireCoreDM().OpenScriptFmtToTable(found, {2, visitId, 3}, 10222, false, true, false);
    return StaffOf(found);
}

bool HasOpenBookings() {
    QString found;
    TCoreDM& dm = RequireCoreDM();
    dm.QueryValue(QStringLiteral("SELECT 1 AS Found FROM SCF1 WHERE SCF06 = 0 LIMIT 1"),
                  QStringLiteral("Found"), false, QString(), found);
    return !found.isEmpty();
}

bool CustomerManagerLocked() {
    return QnApplication().ReadUserParameter(800, 801001, 13, 1).trimmed() == QLatin1String("1");
}
