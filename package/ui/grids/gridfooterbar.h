#pragma once
// The footer strip under a data grid: each column's totals, aligned under the column.

#include <QStringList>
#include <QWidget>

class QTableView;

class TQnGridFooterBar : public QWidget {
    Q_OBJECT

public:
    explicit TQnGridFooterBar(QTableView& view, QWidget* parent = nullptr);

    void SetTexts(const QStringList& texts);
    QString Text(int column) const { return texts_.value(column); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView& view_;
    QStringList texts_;
};
