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
// The customer's manager (script 10213); none for a customer without one.
std::optional<TStaffName> CustomerManager(int customerId);
// The consultant of the booking a stay was admitted from (script 10222).
std::optional<TStaffName> BookingConsultant(int visitId);
// Whether the hospital has bookings waiting (the "预约号" row is offered then).
bool HasOpenBookings();
// Whether the customer manager may not be changed once set (system 800, module 801001, no. 13).
bool CustomerManagerLocked();
