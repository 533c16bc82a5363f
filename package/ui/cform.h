#pragma once
// A child window of the package: it lives in the host's workspace and tells the host when it is
// shown, activated and closed.

#include "package/ui/qnform.h"

class TCForm : public TQnForm {
    Q_OBJECT
public:
    explicit TCForm(QWidget* parent = nullptr);

protected:
    void FirstShow() override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
