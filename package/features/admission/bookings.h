#pragma once
// The customer service's side of a registration: an admission a customer booked, taken by its
// number ("预约号"), the customer's manager and the booking's consultant.

#include <QString>
#include <optional>

class TRegistrationRecord;

// A member of staff as the customer records name him.
struct TStaffName {
    int Id = 0;
    QString Name;
};

// The booking's customer into the record: his patient loaded (script 11903), or, for a customer
// who is not a patient yet, his person data copied (script 11904).
void LoadBooking(TRegistrationRecord& record, int bookingId);
// The booking the look-up put into the record (SCA01, SCF01): the registration's customer and
// booking; a new registration loads the booking's customer.
void TakeBooking(TRegistrationRecord& record);
// The clear button of a customer row: "预约号" forgets the booking with its customer and manager,
// "客户经理" the manager, "咨询师" the consultant.
void ForgetCustomerRow(TRegistrationRecord& record, const QString& row);
// The customer's manager into the record; false when the customer has none.
bool TakeCustomerManager(TRegistrationRecord& record);
// The consultant of the booking the stay was admitted from, into the record.
void TakeBookingConsultant(TRegistrationRecord& record, int visitId);
// The customer's manager (script 10213); none for a customer without one.
std::optional<TStaffName> CustomerManager(int customerId);
// The consultant of the booking a stay was admitted from (script 10222).
std::optional<TStaffName> BookingConsultant(int visitId);
// Whether the hospital has bookings waiting (the "预约号" row is offered then).
bool HasOpenBookings();
// Whether the customer manager may not be changed once set (system 800, module 801001, no. 13).
bool CustomerManagerLocked();
