#pragma once
// The work list's filter dialog ("查询条件设置"): admission time from and to, inpatient number,
// registering clerk (a look-up of the employees) and "缺省" for the defaults.

#include "package/features/admission/worklistfilter.h"
#include "package/ui/dform.h"

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;

class Tfrm_QNPatient_PatQuery : public TDForm {
    Q_OBJECT
public:
    explicit Tfrm_QNPatient_PatQuery(const TWorkListFilter& filter, QWidget* parent = nullptr);
    // Shows the dialog with the filter; on OK the filter holds what was chosen.
    static bool Ask(TWorkListFilter& filter, QWidget* parent = nullptr);
    TWorkListFilter Chosen() const;
    QLineEdit* OperatorBox() const { return operator_; }

protected:
    bool CheckInput() override;

private:
    void Show(const TWorkListFilter& filter);
    void PickOperator();

    QDateTimeEdit* start_ = nullptr;
    QDateTimeEdit* end_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* operator_ = nullptr;
    QCheckBox* defaults_ = nullptr;
};
