#pragma once
// The day-end summary of the deposit desk for a time range, shown and printed.

#include "package/features/registers/daysummary.h"

#include <QDialog>

class QDateTimeEdit;
class QTextBrowser;

class TDaySummaryDialog : public QDialog {
    Q_OBJECT
public:
    TDaySummaryDialog(const QDateTime& from, const QDateTime& to, QWidget* parent = nullptr);
    TDaySummary& Summary() { return summary_; }
    void Reload();
    void Print();

private:
    TDaySummary summary_;
    QDateTimeEdit* from_ = nullptr;
    QDateTimeEdit* to_ = nullptr;
    QTextBrowser* page_ = nullptr;
};
