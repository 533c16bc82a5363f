#pragma once
// The records the insurance component is given and gives back: the visit's insurance
// registration (IAR1), the person on the insurance card, the inpatient registration handed to the
// centre and its diagnosis rows.

#include "package/features/insurance/sidataset.h"

// The insurance registration of one visit, "/Root/IAR1".
class TIAR1Helper : public TQNSIDataSet {
public:
    TIAR1Helper();

    int InstitutionId() { return FieldByName(QStringLiteral("IAA01")).AsInteger(); }
    QString InsuranceNo() { return FieldByName(QStringLiteral("IAK05")).AsString(); }
    int RecordId() { return FieldByName(QStringLiteral("IAR01")).AsInteger(); }
    QString WorkUnit() { return FieldByName(QStringLiteral("IAR13")).AsString(); }
    int CenterState() { return FieldByName(QStringLiteral("IAR32")).AsInteger(); }
    int VisitId() { return FieldByName(QStringLiteral("VAA07")).AsInteger(); }
    void SetCategory(int acf01) { Set(QStringLiteral("ACF01"), acf01); }
    void SetCenterState(int state) { Set(QStringLiteral("IAR32"), state); }
    void SetPatientId(int vaa01) { Set(QStringLiteral("VAA01"), vaa01); }
    void SetVisitId(int vaa07) { Set(QStringLiteral("VAA07"), vaa07); }

    // Memo cleared, the record XML to script 2194 with the current IAR01; the IAR01 the database
    // answers becomes the record's.
    void SaveInsuranceRecord();

private:
    void Set(const QString& field, const QVariant& value);
};

// The person as the insurance card shows it, "/Root/PersonInfo"; made with its row.
class TPersonalInfo : public TQNSIDataSet {
public:
    TPersonalInfo();
};

// The inpatient diagnosis rows, "/Root/Data"; sent empty.
class TInptVAO1Data : public TQNSIDataSet {
public:
    TInptVAO1Data();
};

// The inpatient registration handed to the centre, "/Root/RegInfo".
class TInptRegInfo : public TQNSIDataSet {
public:
    TInptRegInfo();
    // Fills the registration from the visit (script 2239 before database 2.19.6, else 2468);
    // nothing when it holds that visit already. Raises "无效的住院就诊ID，VAE01=n" for no row.
    void LoadVisit(int vae01);
    TInptVAO1Data& Diagnoses() { return diagnoses_; }

private:
    TInptVAO1Data diagnoses_;
};
