#pragma once
// Folding duplicate registrations into one patient ("病人合并") without its window: the kept
// patient (script 11952), the candidates (script 11951, by the selection dialog's choice or by a
// match on one of script 11950's columns), the swap of a candidate into the kept place, the checks
// before a merge, the merge XML and the procedure that merges.

#include "package/data/memtable.h"

#include <QString>

class IQNXMLDocument;

class TPatientMerge {
public:
    // The candidates' column of the chosen patient in the selection dialog.
    static constexpr const char* PatientIdColumn = "病人ID";
    static constexpr const char* RelatedIdColumn = "相关ID";
    static constexpr const char* SelectedColumn = "selected";

    TMemTable& Kept() { return kept_; }
    TMemTable& Candidates() { return candidates_; }
    TMemTable& Conditions() { return conditions_; }

    // The match conditions (script 11950: FieldName, Des).
    void LoadConditions();
    // The kept patient (script 11952).
    void LoadKept(qint64 patient);
    qint64 KeptId() const;
    // The candidates whose column holds the value, without the kept patient (script 11951). The
    // column must be the chosen patient's ("病人ID") or one of the match conditions': any other
    // is refused, so that no text of the data becomes part of the statement.
    void LoadCandidates(const QString& column, const QString& value);
    // "智能匹配": the candidates sharing the kept patient's value of the condition's column.
    // Raises "请选择只能匹配的条件." without a condition; nothing happens without a kept patient.
    void SmartMatch(const QString& condition);
    // "交换": the current candidate becomes the kept patient, the kept one a candidate.
    void Swap();
    // Why the merge cannot be done, in the window's order of checks; empty when it can.
    QString MergeRefusal() const;
    // /Root/VAA1 with an Ie (VAA01, selected) for every candidate, ticked or not, and OperInfo.
    QString MergeXml(IQNXMLDocument& doc) const;
    // Runs QNPatient_VAA1_Merage with the XML; a copy of the XML is kept as "MerageVAA1.xml" in
    // the work folder when one is given.
    void Merge(const QString& workFolder);

private:
    QStringList ConditionColumns() const;

    TMemTable kept_;
    TMemTable candidates_;
    TMemTable conditions_;
};
