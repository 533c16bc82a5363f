#pragma once
// Choosing a patient ("病人选择"): the five categories, the list of the chosen one with the
// condition of "过滤", and the patient the clerk confirms. The merge window takes its candidates
// from it, the patient editor opened without a patient its patient.

#include "package/data/memtable.h"
#include "package/ui/dform.h"

class QLabel;
class QListWidget;
class TQnDataGrid;
class TPatientMerge;

class TFrm_QNPatient_SelPat : public TDForm {
    Q_OBJECT
public:
    explicit TFrm_QNPatient_SelPat(QWidget* parent = nullptr);

    TMemTable& List() { return list_; }
    TQnDataGrid* Grid() const { return grid_; }
    const QString& Condition() const { return condition_; }
    void SetCondition(const QString& condition) { condition_ = condition; }
    // Loads the category (0-4) with the present condition.
    void ChooseCategory(int category);
    // The category's first page; the next one, as the list is scrolled to its end.
    void Refresh();
    void LoadMore();
    bool HasMore() const { return more_; }
    QLabel* CountLabel() const { return count_; }
    void Filter();
    // The patient of the current row; 0 for none.
    qint64 Chosen() const;
    // The patient confirmed with "确定", as the list stood then.
    qint64 Confirmed() const { return confirmed_; }

    // Asks for a patient; 0 when the clerk cancels or the list is empty.
    static qint64 SelectPatient(QWidget* parent = nullptr);
    // The merge window's way in: on OK the merge's candidates are the chosen patient's (without the
    // kept one). Answers the dialog's result.
    static int Execute(TPatientMerge& merge, QWidget* parent = nullptr);

protected:
    bool CheckInput() override;

private:
    void ShowCount();

    TMemTable list_;
    TQnDataGrid* grid_ = nullptr;
    QListWidget* categories_ = nullptr;
    QLabel* count_ = nullptr;
    bool more_ = false;
    QString condition_;
    QString settingsXml_;
    int category_ = -1;
    qint64 confirmed_ = 0;
};
