#pragma once
// How the registration window was opened and what that makes of it: the host's parameter text
// ("visit id;browse flag;CallType;booking id;customer id"), the mode, caption and status text.

#include <QString>

// Who opened the window: 1 a window of the package, 2 the host to modify or browse, 3 the host
// for an admission from a booking, 4 the host to append. The save passes it on as WorkStation.
enum class TCallType { Package = 1, HostModify = 2, HostBooking = 3, HostAppend = 4 };

// 0 inpatient admission, 1 outpatient observation, 2 inpatient observation (VAE04).
enum class TVisitKind { Inpatient = 0, OutpatientObservation = 1, InpatientObservation = 2 };

// 0 booking, 1 admission (VAE44 of a new visit).
enum class TRegistrationKind { Booking = 0, Admission = 1 };

struct TRegistrationOpenParams {
    int VisitId = 0;
    QString BrowseFlag;
    TCallType CallType = TCallType::HostModify;
    int BookingId = 0;
    int CustomerId = 0;
};

// Up to five fields separated by ";"; missing or non-numeric numbers are 0, a missing or unknown
// CallType is 2.
TRegistrationOpenParams ParseRegistrationParams(const QString& text);

// What the window is, once opened.
struct TRegistrationMode {
    QString Mode = QStringLiteral("Append"); // "Append" or "Modify"
    QString Caption;
    QString Status;
    bool BrowseOnly = false;
    TCallType CallType = TCallType::Package;
    TRegistrationKind Kind = TRegistrationKind::Admission;
    TVisitKind VisitKind = TVisitKind::Inpatient;
    int VisitId = 0;
    int BookingId = 0;
    int CustomerId = 0;

    bool Appending() const { return Mode == QLatin1String("Append"); }
    // The caption of a new or changed record by registration and visit kind.
    QString KindCaption() const;
};

// The mode the host's parameter text gives. CallType 2 without a visit (the function opened
// from the host's tree, with no text) appends: there is nothing to change.
TRegistrationMode ModeFromHost(const TRegistrationOpenParams& params);
// The mode of a registration the package starts itself (CallType 1).
TRegistrationMode ModeForPackage(const QString& mode, TRegistrationKind kind, TVisitKind visitKind,
                                 int visitId);
