#pragma once
// The deposit desk's settings window ("参数设置"): a check box per setting and the receipt
// printing choice, saved for every cashier.

#include "package/features/registers/prepayparams.h"
#include "package/ui/dform.h"

#include <QHash>

class QButtonGroup;
class QCheckBox;

class TfrmQNPatient_Pre_Param : public TDForm {
    Q_OBJECT
public:
    explicit TfrmQNPatient_Pre_Param(QWidget* parent = nullptr);
    TPrepayParams& Params() { return params_; }
    // "确定": saves and closes; a failure is shown and keeps the window open.
    bool Save();

private:
    TPrepayParams params_;
    QHash<QString, QCheckBox*> checks_;
    QButtonGroup* printMode_ = nullptr;
};
