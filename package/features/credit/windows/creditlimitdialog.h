#pragma once
// "调整报警值": a stay's deposit and fee figures with its alarm value, credit limit, guarantor and
// fee limit, and the new values an authorised clerk sets (the alarm value with Action_BjZ, the
// credit limit and its difference with Action_Xyed, both under the admission office's function
// 301). The window shows and asks; TCreditRecord computes, checks and saves. Enter moves on; F5
// confirms, F6 cancels.

#include "package/features/credit/creditrecord.h"
#include "package/ui/dform.h"

class QPushButton;
class TQnEditorGrid;

class Tfrm_QNPatient_ModiBjz : public TDForm {
    Q_OBJECT
public:
    explicit Tfrm_QNPatient_ModiBjz(QWidget* parent = nullptr);

    void AfterConstruction() override;
    // Function 30502: "VAA01" and "VAA07" (0 when absent).
    void SetParams(const QString& param) override;

    // The admission office's way in: the dialog for the stay, modal; answers its result.
    static int ShowCreditLimit(int patientId, int visitId, QWidget* parent = nullptr);

    TCreditRecord& Record() { return record_; }
    TQnEditorGrid* Grid() const { return grid_; }
    QPushButton* OkButton() const { return ok_; }
    // The new guarantor's look-up (list 1014) with the typed text.
    void PickGuarantor();

protected:
    void FirstShow() override;
    // "确定(F5)": the coefficient's question, then the save of a change and what came of it.
    bool CheckInput() override;

private:
    void Build();
    void Load();
    void ApplyRights();
    void RowLeft(const QString& field);
    void ShowGuaranteeEditable();

    TCreditRecord record_;
    TQnEditorGrid* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    int patientId_ = 0;
    int visitId_ = 0;
};
