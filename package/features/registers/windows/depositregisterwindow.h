#pragma once
// The cashier's deposit register ("病人预交款管理", function 304): the day's deposits and refunds
// with the receipts each bill used; collect, browse and refund through the deposit bill; the
// query, receipt reprints and previews, the desk's settings, the terminal payments not yet
// booked, and the day-end summary. The window shows and asks; the rules are TDepositRegister's.

#include "package/features/registers/depositregister.h"
#include "package/ui/cform.h"
#include "package/ui/commandset.h"

#include <optional>

class QAction;
class TQnDataGrid;

class TFrm_QNPatient_VBLYj : public TCForm {
    Q_OBJECT
public:
    explicit TFrm_QNPatient_VBLYj(QWidget* parent = nullptr);
    ~TFrm_QNPatient_VBLYj() override;

    void AfterConstruction() override;

    TDepositRegister& Register() { return register_; }
    TQnDataGrid* Grid() const { return grid_; }
    QAction* Action(const QString& name) const;

    void Refresh();
    void Collect();
    // "收款" from the list's popup: a bill for the row's patient and stay.
    void CollectForRow();
    void Browse();
    void Refund();
    void Filter();
    void Reprint();
    void PreviewReceipt(int printMode);
    void EditSettings();
    void ShowPendingCharges();
    void ShowDaySummary();

protected:
    void FirstShow() override;

private:
    QAction* AddAction(const QString& name, const QString& caption, void (TFrm_QNPatient_VBLYj::*slot)());
    void RowChanged();
    // The footer's total is the whole list's while pages remain to be fetched.
    void Listed();

    TDepositRegister register_;
    std::optional<TYjQuerySettings> query_;
    int reportId_ = 0;
    TQnDataGrid* grid_ = nullptr;
    TQnDataGrid* usage_ = nullptr;
    TCommandSet commands_;
};
