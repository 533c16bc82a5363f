#pragma once
// A modal dialog window of the package.

#include "package/ui/qnform.h"

class TDForm : public TQnForm {
    Q_OBJECT
public:
    explicit TDForm(QWidget* parent = nullptr) : TQnForm(parent) {}
};
