#pragma once
// One patient in one stay, read only ("病人信息-[浏览]"): the card row (script 1317), the patient's
// stays with the patient each was merged from (script 11954), and the merges into him (script
// 11955), of which an administrator may undo the latest.

#include "package/data/memtable.h"

class TPatientCard {
public:
    TMemTable& Row() { return row_; }
    TMemTable& Stays() { return stays_; }
    TMemTable& Merges() { return merges_; }
    qint64 Patient() const { return patient_; }
    int Stay() const { return stay_; }

    // The patient in the stay of that number (a number that is no stay shows the patient alone).
    void Load(qint64 patient, int stay);
    // Another stay of the same patient; 0 keeps the present one.
    void ChooseStay(int stay);
    // One stay by its identifier: two stays may share a number (a merge brought one), and the card
    // shows the one chosen.
    void ChooseVisit(qint64 visit);
    qint64 Visit() const;
    // Whether there is a merge into the patient left to undo.
    bool CanUndoMerge() const;
    // Undoes the latest merge into the patient (QNPatient_VAA1_MergeUndo) and reloads.
    void UndoMerge();

private:
    TMemTable row_;
    TMemTable stays_;
    TMemTable merges_;
    qint64 patient_ = 0;
    int stay_ = 0;
};
