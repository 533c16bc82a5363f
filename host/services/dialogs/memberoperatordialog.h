#pragma once
// The training windows of the simulated member consumption service: a spend of a patient's own
// member card (confirm, refuse, no answer, or confirmed with the answer lost), and paying for
// another patient, where the operator says how much each member card of the test-card file pays
// (the card's "values" give its account as "VBU01").

#include "host/services/devices/memberdesk.h"

#include <optional>

class QWidget;

namespace qnhost {

MemberOutcome AskMemberOperator(const MemberSpendRequest& request, QWidget* parent = nullptr);
// The reply document, or none when the operator cancels.
std::optional<QString> AskPayForAnother(const QString& request, const QString& cardFile,
                                        QWidget* parent = nullptr);

} // namespace qnhost
