#pragma once
// Batch admission ("批量入院", function 311): the admission data on the left, the patients read
// from identity and insurance cards on the right, and "入院" admitting each of them with a progress
// bar, then telling who was admitted and who was not. The window shows and asks; TBatchAdmission
// reads, checks and admits.

#include "host/api/iqnidcard.h"
#include "host/api/qnref.h"
#include "package/features/admission/batchadmission.h"
#include "package/ui/cform.h"

class QAction;
class QComboBox;
class QProgressBar;
class TQnDataGrid;
class TQnEditorGrid;

class Tfrm_Batch_InHos : public TCForm {
    Q_OBJECT
public:
    explicit Tfrm_Batch_InHos(QWidget* parent = nullptr);

    TBatchAdmission& Batch() { return batch_; }
    TQnEditorGrid* Grid() const { return grid_; }
    TQnDataGrid* List() const { return list_; }
    QComboBox* Institutions() const { return institutions_; }
    QProgressBar* Progress() const { return progress_; }

    // The row's look-up ("入院病区" none before a department); the grid keeps the focus.
    void PickFor(const QString& row);
    void ReadIdentityCard();
    void ReadInsuranceCard();
    void Admit();

protected:
    void FirstShow() override;
    // The window stays while the list is being admitted.
    void closeEvent(QCloseEvent* event) override;

private:
    void Start();
    void LoadInstitutions();
    QAction* AddTool(const char* name, const QString& caption, void (Tfrm_Batch_InHos::*slot)());
    void SetWorking(bool working);

    TBatchAdmission batch_;
    TQnEditorGrid* grid_ = nullptr;
    TQnDataGrid* list_ = nullptr;
    QComboBox* institutions_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QList<QAction*> tools_;
    QnRef<IQNIDCard> reader_;
    bool started_ = false;
    bool working_ = false;
};
