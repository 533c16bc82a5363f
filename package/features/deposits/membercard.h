#pragma once
// The patient found from his member card at the deposit desk: the card service's member card
// reader ("VBU_Card") gives the card's patient, and his stay in hospital is the one the bill takes.

#include <QString>

#include <optional>

struct TMemberStay {
    int PatientId = 0;
    int VisitId = 0;
    QString Name;
};

// Reads the card on the reader; none when no card was read or it names no patient (nothing to
// say), or when the patient has no stay in hospital ("当前病人没有入院记录。" in message).
std::optional<TMemberStay> FindPatientByMemberCard(QString& message);
