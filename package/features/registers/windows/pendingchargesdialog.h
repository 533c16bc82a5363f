#pragma once
// The cashier's bank-card payments that were charged and never booked (the program stopped, the
// save failed and the bill was left): each is booked as the stay's deposit through the bill, or
// given back on the terminal.

#include <QDialog>

class TDepositRegister;
class TQnDataGrid;

class TPendingChargesDialog : public QDialog {
    Q_OBJECT
public:
    TPendingChargesDialog(TDepositRegister& reg, QWidget* parent = nullptr);
    void Book();
    void GiveBack();

private:
    TDepositRegister& register_;
    TQnDataGrid* grid_ = nullptr;
};
