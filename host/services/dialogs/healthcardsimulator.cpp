#include "host/services/dialogs/healthcardsimulator.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qnhost {

std::optional<HealthCard> PickHealthCard(const QString& path) {
    const HealthCardFile file = LoadHealthCards(path);
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("健康卡读卡器(模拟)"));
    dialog.resize(720, 320);
    auto* layout = new QVBoxLayout(&dialog);
    QStringList note{file.cards.isEmpty() ? QStringLiteral("文件 %1 中没有可用的健康卡。").arg(path)
                                          : QStringLiteral("请选择病人出示的健康卡 (%1)").arg(path)};
    note << file.problems;
    auto* label = new QLabel(note.join(QLatin1Char('\n')));
    label->setWordWrap(true);
    layout->addWidget(label);
    const QStringList fields{QStringLiteral("JKCardNo"), QStringLiteral("Name"),
                             QStringLiteral("Sex"),      QStringLiteral("BirthDate"),
                             QStringLiteral("IDCode"),   QStringLiteral("Address")};
    const QStringList headers{QStringLiteral("健康卡号"), QStringLiteral("姓名"),     QStringLiteral("性别"),
                              QStringLiteral("出生日期"), QStringLiteral("身份证号"), QStringLiteral("地址")};
    auto* table = new QTableWidget(int(file.cards.size()), int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < file.cards.size(); ++row)
        for (int col = 0; col < fields.size(); ++col) {
            QString text = file.cards[row].value(fields[col]);
            if (fields[col] == QLatin1String("Sex"))
                text = text == QLatin1String("1")   ? QStringLiteral("男")
                       : text == QLatin1String("2") ? QStringLiteral("女")
                                                    : text;
            table->setItem(row, col, new QTableWidgetItem(text));
        }
    if (!file.cards.isEmpty())
        table->selectRow(0);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox;
    QPushButton* read = buttons->addButton(QStringLiteral("读卡(&R)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    read->setEnabled(!file.cards.isEmpty());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted || table->currentRow() < 0 ||
        table->currentRow() >= file.cards.size())
        return std::nullopt;
    return file.cards[table->currentRow()];
}

} // namespace qnhost
