/*
 * Turns the ways the registration window is opened into a registration mode.
 * ParseRegistrationParams splits the host's ";"-separated text into ids, a browse flag and a call
 * type. ModeFromHost chooses Append or Modify and the caption from the call type and visit id.
 * ModeForPackage builds the mode from the package's own arguments, taking its caption from
 * KindCaption.
 */
#include "package/features/admission/registrationparams.h"

#include <QStringList>

namespace {

// Missing, blank or non-numeric fields give 0.
int Number(const QStringList& fields, int index) {
    bool ok = false;
    const int value = fields.value(index).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

TRegistrationOpenParams ParseRegistrationParams(const QString& text) {
    // For example, "12;0;1;5;7" gives VisitId 12, BrowseFlag "0", call type 1, BookingId 5 and
    // CustomerId 7. A call type outside 1 to 4 leaves the default.
    const QStringList fields = text.split(u';');
    TRegistrationOpenParams params;
    params.VisitId = Number(fields, 0);
    params.BrowseFlag = fields.value(1).trimmed();
    const int callType = Number(fields, 2);
    if (callType >= 1 && callType <= 4)
        params.CallType = static_cast<TCallType>(callType);
    params.BookingId = Number(fields, 3);
    params.CustomerId = Number(fields, 4);
    return params;
}

QString TRegistrationMode::KindCaption() const {
    const QString state = Appending() ? QStringLiteral("新增") : QStringLiteral("修改");
    // Booking captions ignore the visit kind. The other captions depend on the visit kind, and
    // inpatient falls through to the admission caption.
    if (Kind == TRegistrationKind::Booking)
        return (Appending() ? QStringLiteral("预约登记—-[%1]") : QStringLiteral("预约登记--[%1]")).arg(state);
    switch (VisitKind) {
    case TVisitKind::OutpatientObservation:
        return QStringLiteral("门诊留观登记--[%1]").arg(state);
    case TVisitKind::InpatientObservation:
        return QStringLiteral("住院留观登记--[%1]").arg(state);
    case TVisitKind::Inpatient:
        break;
    }
    return QStringLiteral("入院登记--[%1]").arg(state);
}

TRegistrationMode ModeFromHost(const TRegistrationOpenParams& params) {
    TRegistrationMode mode;
    mode.CallType = params.CallType;
    mode.VisitId = params.VisitId;
    const auto modify = [&mode] {
        mode.Mode = QStringLiteral("Modify");
        mode.Caption = QStringLiteral("病人信息修改");
        mode.Status = QStringLiteral("修改");
    };
    const auto append = [&mode] {
        mode.Mode = QStringLiteral("Append");
        mode.Caption = QStringLiteral("入院登记--[新增]");
        mode.Status = QStringLiteral("新增");
    };
    switch (params.CallType) {
    case TCallType::HostModify:
        // Nothing to change without a visit: the function opened from the host's tree registers.
        if (params.VisitId <= 0) {
            append();
            break;
        }
        modify();
        // Only a BrowseFlag of exactly "0" makes the modify mode browse-only; any other flag
        // allows editing.
        if (params.BrowseFlag == QLatin1String("0")) {
            mode.BrowseOnly = true;
            mode.Caption = QStringLiteral("病人登记--[浏览]");
        }
        break;
    case TCallType::HostBooking:
        // A booking with a visit modifies it and one without a visit appends. Both cases carry the
        // booking and customer ids.
        params.VisitId <= 0 ? append() : modify();
        mode.BookingId = params.BookingId;
        mode.CustomerId = params.CustomerId;
        break;
    case TCallType::HostAppend:
    case TCallType::Package:
        append();
        break;
    }
    return mode;
}

TRegistrationMode ModeForPackage(const QString& modeText, TRegistrationKind kind, TVisitKind visitKind,
                                 int visitId) {
    TRegistrationMode mode;
    // Any text other than exactly "Modify" gives Append.
    mode.Mode = modeText == QLatin1String("Modify") ? QStringLiteral("Modify") : QStringLiteral("Append");
    mode.Kind = kind;
    mode.VisitKind = visitKind;
    mode.VisitId = visitId;
    mode.Caption = mode.KindCaption();
    mode.Status = mode.Appending() ? QStringLiteral("新增") : QStringLiteral("修改");
    return mode;
}
