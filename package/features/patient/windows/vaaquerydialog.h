#pragma once
// The patient query's conditions ("查询条件设置"): four date ranges, inpatient number, sex, fee
// class, area and an identity. It shows and checks; the condition text is TVaaQuerySettings'.

#include "package/features/patient/patientquery.h"
#include "package/ui/dform.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

class Tfrm_VAA_Query : public TDForm {
    Q_OBJECT
public:
    explicit Tfrm_VAA_Query(QWidget* parent = nullptr);

    // The kept settings XML; empty: the defaults.
    void SetSettingsXml(const QString& xml);
    TVaaQuerySettings Settings() const;

    // The dialog's way in: on OK replaces the condition and the kept settings and runs the refresh.
    static bool Execute(QString& condition, QString& settingsXml, const std::function<void()>& refresh,
                        QWidget* parent = nullptr);

protected:
    bool CheckInput() override;

private:
    struct Range {
        QCheckBox* on;
        QDateEdit* start;
        QDateEdit* end;
    };
    Range AddRange(class QFormLayout* form, const QString& caption, const char* check, const char* start,
                   const char* end);
    void Show(const TVaaQuerySettings& s);

    Range registered_{}, born_{}, admitted_{}, discharged_{};
    QLineEdit* inpatientNo_ = nullptr;
    QComboBox* sex_ = nullptr;
    QComboBox* feeClass_ = nullptr;
    QLineEdit* area_ = nullptr;
    QComboBox* idKind_ = nullptr;
    QLineEdit* idValue_ = nullptr;
    QCheckBox* defaults_ = nullptr;
};
