#pragma once
// One patient's record as the editor works on it, without a window: the working row (script
// 601) and the code tables, the values derived from one another (age, unit and birth date; the
// identity card's details; the name's abbreviations; what a picker copies), and the save through
// the server's update procedure. The window shows the row and asks; this class decides and saves.

#include "host/api/iqnidcard.h"
#include "package/data/memtable.h"
#include "package/features/patient/patientrules.h"

#include <QDate>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class TPatientRecord {
public:
    // What the database said to a save.
    enum class TSaveResult { Saved, MemberCardTaken };
    // The database's refusal of a member card held by another patient.
    static QString MemberCardTakenText();

    TPatientRecord();

    TMemTable& Row() { return row_; }
    void SetPatient(int vaa01, int vac01, int vae01);
    int PatientId() const { return vaa01_; }
    int VisitId() const { return vac01_; }
    // The age mode of the user parameter 58 (program 9999); 0 until loaded.
    int AgeMode() const { return ageMode_; }

    // The code tables of the drop-downs, by script number, read once.
    void LoadDictionaries();
    TMemTable& Dictionary(int scriptNo) { return *dictionaries_.at(scriptNo); }
    // The age mode and the patient's row.
    void Load();

    // --- Derived values; each edits and posts the row ---
    // A birth date typed and checked: the age and its unit follow.
    void BirthDateChanged(const QDate& date);
    // The age typed: the birth date goes back that far from the server's today.
    void AgeChanged();
    // The unit changed: the birth date follows the age in the new unit (in years the month and
    // day stay).
    void UnitChanged();
    // A card read (withName) or a number decoded: name, age, number, birth date, sex, nation.
    void TakeCard(const IQNIDCardInfo& card, bool withName);
    // Decodes the identity number typed; answers whether the reader knew it.
    bool DecodeIdNumber(IQNIDCard& reader);
    // The picked row's fields (as text) into the working row, as the picker's copies say.
    void CopyPicked(const TPatientPicker& picker, const std::function<QString(const QString&)>& picked);

    // The birth date as typed, checked: its form, and against the card read or the number
    // decoded here when the row holds an identity number. Raises EQnError with the reason.
    QDate CheckTypedBirthDate(const QString& typed) const;

    // Posts the row and saves it: the pinyin and wubi abbreviations of the name, the record XML
    // (also written to VAA1.xml in the work folder) and the update procedure. The database
    // checks the member card; its refusal is answered, other failures raise.
    TSaveResult Save();

    void EditRow();
    void PostRow();

private:
    void UpdateAbbreviations();

    TMemTable row_;
    std::map<int, std::unique_ptr<TMemTable>> dictionaries_;
    int vaa01_ = 0;
    int vac01_ = 0;
    int vae01_ = 0;
    int ageMode_ = 0;
    // The birth date of a card read or a number decoded for this record.
    std::optional<QDate> cardBirthDate_;
};
