#pragma once
// The patient display's screen as a second top-level window of the shell: what the patient at the
// desk sees (the name, the stay, the amount to pay and, when the cashier asks for one, the payment
// code to scan). It shows the display device's screen and follows it as messages arrive.

#include "host/services/devices/patientdisplay.h"
#include "host/services/dialogs/qrmatrix.h"

#include <QWidget>
#include <memory>

class QLabel;

namespace qnhost {

class PatientDisplayWindow : public QWidget {
    Q_OBJECT
public:
    explicit PatientDisplayWindow(std::shared_ptr<PatientDisplayDevice> device, QWidget* parent = nullptr);

    // What the screen shows now.
    QString NameText() const;
    QString AmountText() const;
    QString DetailText() const;
    const QrMatrix& Code() const { return code_; }

    // Reads the device's screen again.
    void Refresh();

private:
    class CodeView;

    std::shared_ptr<PatientDisplayDevice> device_;
    QrMatrix code_;
    QLabel* greeting_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* amount_ = nullptr;
    QLabel* codeCaption_ = nullptr;
    CodeView* codeView_ = nullptr;
};

} // namespace qnhost
