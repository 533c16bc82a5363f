#pragma once
// Folding duplicate registrations into one patient ("病人合并"): the kept patient above, the
// candidates below (ticked with a double click or the space bar), found by the selection dialog
// or by a match on a chosen column. The window shows and asks; TPatientMerge checks and merges.

#include "package/features/patient/patientmerge.h"
#include "package/ui/cform.h"

class QAction;
class QComboBox;
class TQnDataGrid;

class Tfrm_QNPatient_PatMerge : public TCForm {
    Q_OBJECT
public:
    explicit Tfrm_QNPatient_PatMerge(QWidget* parent = nullptr);

    // The register's way in: the kept patient and his stay (which the merge has no use for);
    // modal. Answers whether a merge was done.
    static bool ShowMerge(qint64 vaa01, qint64 vae01, QWidget* parent = nullptr);

    void SetKept(qint64 vaa01);
    TPatientMerge& Merge() { return merge_; }
    QComboBox* ConditionBox() const { return condition_; }
    TQnDataGrid* KeptGrid() const { return keptGrid_; }
    TQnDataGrid* CandidateGrid() const { return candidateGrid_; }

    void Select();
    void SmartMatch();
    void Swap();
    void ToggleCurrent();
    // Merges the ticked candidates; closes with OK when done.
    bool DoMerge();

private:
    void ShowCandidates();
    void Run(const std::function<void()>& action);

    TPatientMerge merge_;
    QComboBox* condition_ = nullptr;
    TQnDataGrid* keptGrid_ = nullptr;
    TQnDataGrid* candidateGrid_ = nullptr;
    bool merged_ = false;
};
