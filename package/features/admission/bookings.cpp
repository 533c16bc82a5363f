/*
 * Carries a customer-service booking into a registration record and looks up the customer's
 * manager and the booking's consultant. LoadBooking either loads the patient the booking names or
 * copies a not-yet-patient's person data into the record. TakeBooking stores the booking's ids in
 * the registration mode first, then loads the booking only for a new registration. Staff found by
 * scripts 10213 and 10222 become an id and name pair in the record through TakeStaff. Every change
 * to the record is made between BeginEdit and a Post of its row.
 */
#include "package/features/admission/bookings.h"

#include "package/core/qnapplication.h"
#include "package/db/coredm.h"
#include "package/features/admission/registrationrecord.h"

namespace {

// A look-up row counts as a member of staff only when its BCE01 is positive. An empty result or an
// id of 0 gives none, so callers leave the record's staff fields as they were.
std::optional<TStaffName> StaffOf(TMemTable& found) {
    if (found.IsEmpty() || found.FieldByName(QStringLiteral("BCE01")).AsInteger() <= 0)
        return std::nullopt;
    return TStaffName{found.FieldByName(QStringLiteral("BCE01")).AsInteger(),
                      found.FieldByName(QStringLiteral("BCE03")).AsString()};
}

// VAA01 is set to 0 before the pairs are copied, so the record names no stored patient. Each
// source column of the script's row then goes to its target field, for example SCA06 to VAA05 and
// SCA22 to VAA15.
void CopyPerson(TRegistrationRecord& record, TMemTable& person) {
    record.BeginEdit();
    const auto from = [&](const char* field) {
        return person.FieldByName(QString::fromLatin1(field)).Value();
    };
    record.SetValue(QStringLiteral("VAA01"), 0);
    for (const auto& [source, target] :
         {std::pair{"SCA06", "VAA05"}, std::pair{"ABW01", "ABW01"}, std::pair{"SCA22", "VAA15"},
          std::pair{"AAT02", "AAT02"}, std::pair{"ACC02", "ACC02"}, std::pair{"ABQ02", "ABQ02"},
          std::pair{"SCA25", "VAE64"}, std::pair{"SCA26", "VAE71"}, std::pair{"SCA17", "VAE70"}})
        record.SetValue(QString::fromLatin1(target), from(source));
    // The stored birth date SCA11 comes first. Only when the record does not take it does SCA12 go
    // to VAE46, unchanged.
    if (!record.TakeStoredBirthDate(person.FieldByName(QStringLiteral("SCA11"))))
        record.SetValue(QStringLiteral("VAE46"), from("SCA12"));
    record.Row().Post();
}

void TakeStaff(TRegistrationRecord& record, const TStaffName& staff, const char* idField,
               const char* nameField) {
    record.BeginEdit();
    record.SetValue(QString::fromLatin1(idField), staff.Id);
    record.SetValue(QString::fromLatin1(nameField), staff.Name);
    record.Row().Post();
}

} // namespace

// A booking id of 0 or below does nothing. When the booking names a patient (VAA01 > 0), only that
// patient is loaded. Otherwise the record forgets its patient first, so nothing of the previous
// patient remains, and the person row is copied only if script 11904 found one.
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

void TakeBooking(TRegistrationRecord& record) {
    TRegistrationMode& mode = record.Mode();
    // Both ids are stored in the mode whatever the mode is; only an appending registration loads
    // the booking's customer into the record.
    mode.CustomerId = record.Row().FieldByName(QStringLiteral("SCA01")).AsInteger();
    mode.BookingId = record.Row().FieldByName(QStringLiteral("SCF01")).AsInteger();
    if (mode.Appending())
        LoadBooking(record, mode.BookingId);
}

// An unknown row name leaves the field list empty, so the record is only put into edit and posted
// with nothing changed. Forgetting the booking ("SCF04") also zeroes the mode's customer and
// booking ids and clears the manager columns along with the booking's.
void ForgetCustomerRow(TRegistrationRecord& record, const QString& row) {
    QStringList fields;
    if (row == QLatin1String("SCF04")) {
        record.Mode().CustomerId = 0;
        record.Mode().BookingId = 0;
        fields = {QStringLiteral("SCF01"),  QStringLiteral("SCF04"),  QStringLiteral("SCA01"),
                  QStringLiteral("BCE01D"), QStringLiteral("BCE03D"), QStringLiteral("CManageId"),
                  QStringLiteral("CManage")};
    } else if (row == QLatin1String("CManage")) {
        fields = {QStringLiteral("CManageId"), QStringLiteral("CManage")};
    } else if (row == QLatin1String("QueryPeople")) {
        fields = {QStringLiteral("QueryPeopleId"), QStringLiteral("QueryPeople")};
    }
    record.BeginEdit();
    for (const QString& name : fields)
        record.SetValue(name, QVariant());
    record.Row().Post();
}

// The result is whether a manager was found. With none, the record's CManageId and CManage keep
// what they held.
bool TakeCustomerManager(TRegistrationRecord& record) {
    const std::optional<TStaffName> manager = CustomerManager(record.Mode().CustomerId);
    if (manager)
        TakeStaff(record, *manager, "CManageId", "CManage");
    return manager.has_value();
}

void TakeBookingConsultant(TRegistrationRecord& record, int visitId) {
    if (const std::optional<TStaffName> consultant = BookingConsultant(visitId))
        TakeStaff(record, *consultant, "QueryPeopleId", "QueryPeople");
}

std::optional<TStaffName> CustomerManager(int customerId) {
    TMemTable found;
    RequireCoreDM().OpenScriptFmtToTable(found, {customerId}, 10213, false, true, false);
    return StaffOf(found);
}

std::optional<TStaffName> BookingConsultant(int visitId) {
    TMemTable found;
    // The visit id is passed as the middle one of three parameters of script 10222.
    RequireCoreDM().OpenScriptFmtToTable(found, {2, visitId, 3}, 10222, false, true, false);
    return StaffOf(found);
}

// A row of SCF1 with SCF06 = 0 makes the query give "1". With no such row the output string stays
// empty, which answers false.
bool HasOpenBookings() {
    QString found;
    TCoreDM& dm = RequireCoreDM();
    dm.QueryValue(QStringLiteral("SELECT 1 AS Found FROM SCF1 WHERE SCF06 = 0 LIMIT 1"),
                  QStringLiteral("Found"), false, QString(), found);
    return !found.isEmpty();
}

bool CustomerManagerLocked() {
    // The value read is trimmed, so only "1", with or without surrounding spaces, locks the
    // manager. Any other value, or an empty one, leaves it changeable.
    return QnApplication().ReadUserParameter(800, 801001, 13, 1).trimmed() == QLatin1String("1");
}
