#pragma once
// The admission parameters' window ("参数设置"): two pages of check boxes, the front page's
// printing, and the rules of the inpatient and observation numbers. "确定" checks the numbers'
// lengths and saves every parameter at once.

#include "package/features/admission/admissionparams.h"
#include "package/ui/dform.h"

#include <QHash>

class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

class Tfrm_SetParameters : public TDForm {
    Q_OBJECT
public:
    // program: where the parameters are stored; 0 takes the host's program of function 301.
    explicit Tfrm_SetParameters(QWidget* parent = nullptr, int program = 0);

    TAdmissionParams& Params() { return params_; }
    QTabWidget* Pages() const { return pages_; }
    QGroupBox* ObservationRule() const { return observationRule_; }

protected:
    // "确定": the lengths' checks, then the save; a refusal or a failed save keeps the window.
    bool CheckInput() override;

private:
    QWidget* BuildFirstPage();
    QWidget* BuildSecondPage();
    QWidget* AddControl(QWidget* page, int no);
    QWidget* NumberRule(QWidget* page, const QString& title, int lengthNo, int prefixNo);
    void UpdateObservationRule();
    // Leaving a prefix: refused when it is as long as its number (unless leaving for "取消").
    void CheckPrefix(QLineEdit* prefix, bool observation);
    void Refuse(const TParamRefusal& refusal);

    TAdmissionParams params_;
    QTabWidget* pages_ = nullptr;
    QGroupBox* observationRule_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
};

// Opens the window modally (admission management's "参数设置").
void ShowAdmissionSettings(QWidget* parent = nullptr);
