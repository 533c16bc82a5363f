#pragma once
// The medical-record front page of one stay without a window: its fourteen sections, each an
// in-memory table loaded by its script, the day count filled in on loading, and the save of all
// sections as one XML document through QNPatient_MedCase_INSERT.

#include "package/data/memtable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class IQNXMLDocument;

class TFrontPageRecord {
public:
    // The sections in the order the save writes them; RAA1 (the transfer records) is last.
    static const QStringList& SectionNames();

    explicit TFrontPageRecord(int visitId = 0);

    int VisitId() const { return visitId_; }
    void SetVisitId(int visitId) { visitId_ = visitId; }
    // Loads every section of the stay; a discharged stay without a day count gets one.
    void Load(int visitId);
    TMemTable& Section(const QString& name);
    TMemTable& Page() { return Section(QStringLiteral("VAM1")); }
    // A field of the page row as text.
    QString Text(const QString& field);
    // Sets a field of the page row and posts it.
    void SetPageValue(const QString& field, const QVariant& value);

    // With the front-page parameter 1 set, an empty medical record number becomes the inpatient
    // number.
    void ApplyNumberParameter(bool numberFromInpatientNumber);
    // The front-page parameter 1 (product 500, program 501) as the user has it: his own value
    // where he has one, the system's otherwise.
    static bool NumberFromInpatientNumber();
    // No follow-up: its period and unit are cleared.
    void ClearFollowUp();
    // A discharge condition other than death (4) clears the autopsy mark, the cause and the time
    // of death.
    void DischargeConditionLeft();

    // A new row of a section with its defaults: the further diagnoses' kind and medicine, the
    // transfer's time (the server's), the stay.
    void AppendRow(const QString& section);

    // Replaces the costs (RAI1) by what the stay's fees come to now.
    void ReloadCosts();
    // Whether another patient's front page holds this medical record number.
    bool RecordNumberTaken(const QString& number);

    // The XML of the save: every section but RAA1 unless withTransfers; a section without rows is
    // written empty (it was emptied on the page: the database clears it), a section left out is
    // left as it is.
    QString BuildSaveXml(IQNXMLDocument& doc, bool withTransfers);
    // Marks the page saved (0) or archived (1) at the server's time and saves it; a copy of the
    // XML is kept as QnMR.XML in the work folder. Raises the database's refusal; the page keeps
    // its edits.
    void Save(bool archive, bool withTransfers, bool updateDischarge);

private:
    int visitId_ = 0;
    std::array<std::unique_ptr<TMemTable>, 14> sections_;
};
