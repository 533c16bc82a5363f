#include "host/services/dialogs/idcardsimulator.h"

#include "host/services/config/inifile.h"
#include "host/services/devices/idcardnumber.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qnhost {

QString TestCardFilePath(const QString& iniPath) {
    if (!iniPath.isEmpty()) {
        const IniFile ini(iniPath);
        const QString configured =
            ini.Value(QStringLiteral("Devices"), QStringLiteral("IDCardFile"), QString());
        if (!configured.trimmed().isEmpty())
            return configured.trimmed();
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/idcards.json");
}

namespace {

QDate DateOf(const QJsonValue& value) {
    const QString text = value.toString().trimmed();
    if (text == QStringLiteral("长期"))
        return QDate(9999, 12, 31);
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

void LoadMemberCards(const QJsonArray& cards, TestCardFile& file) {
    for (int i = 0; i < cards.size(); ++i) {
        const QJsonObject o = cards[i].toObject();
        IQNIDCardInfo card;
        card.CardNo = o.value(QStringLiteral("cardNo")).toString().trimmed();
        card.Name = o.value(QStringLiteral("name")).toString().trimmed();
        card.PatientId = o.value(QStringLiteral("patientId")).toInt();
        // The balance is money: kept as the file writes it, never through a binary number.
        const QJsonValue balance = o.value(QStringLiteral("balance"));
        card.Balance = balance.isString() ? balance.toString().trimmed() : QString();
        if (card.CardNo.isEmpty() || card.PatientId < 1) {
            file.problems << QStringLiteral("第%1张会员卡: 没有卡号或病人。").arg(i + 1);
            continue;
        }
        const QJsonObject values = o.value(QStringLiteral("values")).toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            card.Values.insert(it.key(), it.value().toVariant().toString());
        file.memberCards << card;
    }
}

} // namespace

TestCardFile LoadTestCards(const QString& path, const QDate& today) {
    TestCardFile file;
    file.path = path;
    QFile in(path);
    file.exists = in.exists();
    if (!file.exists)
        return file;
    if (!in.open(QIODevice::ReadOnly)) {
        file.problems << QStringLiteral("文件不能打开: %1").arg(in.errorString());
        return file;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    if (doc.isNull() || !doc.isObject()) {
        file.problems << QStringLiteral("文件不是有效的JSON: %1").arg(error.errorString());
        return file;
    }
    const QJsonArray cards = doc.object().value(QStringLiteral("cards")).toArray();
    const QDir folder = QFileInfo(path).absoluteDir();
    for (int i = 0; i < cards.size(); ++i) {
        const QJsonObject o = cards[i].toObject();
        IQNIDCardInfo card;
        card.Name = o.value(QStringLiteral("name")).toString().trimmed();
        QString reason;
        const auto facts =
            DecodeResidentIdNumber(o.value(QStringLiteral("idNumber")).toString(), today, &reason);
        if (card.Name.isEmpty() || !facts) {
            file.problems << QStringLiteral("第%1张卡: %2")
                                 .arg(i + 1)
                                 .arg(card.Name.isEmpty() ? QStringLiteral("没有姓名。") : reason);
            continue;
        }
        card.IdNumber = facts->number;
        card.BirthDate = o.contains(QStringLiteral("birthDate"))
                             ? DateOf(o.value(QStringLiteral("birthDate")))
                             : facts->birthDate;
        card.Sex = o.value(QStringLiteral("sex")).toInt(facts->sex);
        card.Age = AgeInYears(card.BirthDate, today);
        card.Nation = o.value(QStringLiteral("nation")).toString().trimmed();
        card.Address = o.value(QStringLiteral("address")).toString().trimmed();
        card.Authority = o.value(QStringLiteral("authority")).toString().trimmed();
        card.ValidFrom = DateOf(o.value(QStringLiteral("validFrom")));
        card.ValidTo = DateOf(o.value(QStringLiteral("validTo")));
        const QString photo = o.value(QStringLiteral("photo")).toString().trimmed();
        if (!photo.isEmpty()) {
            QFile image(folder.absoluteFilePath(photo));
            if (image.open(QIODevice::ReadOnly))
                card.Photo = image.readAll();
            else
                file.problems << QStringLiteral("第%1张卡: 照片[%2]不能读取。").arg(i + 1).arg(photo);
        }
        file.cards << card;
    }
    LoadMemberCards(doc.object().value(QStringLiteral("memberCards")).toArray(), file);
    return file;
}

std::optional<IQNIDCardInfo> PickTestCard(const QString& path, const QDate& today) {
    const TestCardFile file = LoadTestCards(path, today);

    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("身份证读卡器(模拟)"));
    dialog.resize(720, 360);
    auto* layout = new QVBoxLayout(&dialog);
    QString note;
    if (!file.exists)
        note = QStringLiteral("没有测试卡文件: %1\n请管理员按说明建立该文件。").arg(path);
    else if (file.cards.isEmpty())
        note = QStringLiteral("测试卡文件 %1 中没有可用的卡。").arg(path);
    else
        note = QStringLiteral("请选择放在读卡器上的身份证 (%1)").arg(path);
    if (!file.problems.isEmpty())
        note += QLatin1Char('\n') + file.problems.join(QLatin1Char('\n'));
    auto* label = new QLabel(note);
    label->setWordWrap(true);
    layout->addWidget(label);

    const QStringList headers{QStringLiteral("姓名"),     QStringLiteral("性别"), QStringLiteral("出生日期"),
                              QStringLiteral("身份证号"), QStringLiteral("民族"), QStringLiteral("地址")};
    auto* table = new QTableWidget(int(file.cards.size()), int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < file.cards.size(); ++row) {
        const IQNIDCardInfo& c = file.cards[row];
        const QStringList cells{c.Name,
                                c.Sex == 1   ? QStringLiteral("男")
                                : c.Sex == 2 ? QStringLiteral("女")
                                             : QStringLiteral("未知"),
                                c.BirthDate.toString(QStringLiteral("yyyy-MM-dd")),
                                c.IdNumber,
                                c.Nation,
                                c.Address};
        for (int col = 0; col < cells.size(); ++col)
            table->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
    if (!file.cards.isEmpty())
        table->selectRow(0);
    layout->addWidget(table);

    auto* buttons = new QDialogButtonBox;
    QPushButton* place = buttons->addButton(QStringLiteral("放卡(&P)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    place->setEnabled(!file.cards.isEmpty());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);

    if (dialog.exec() != QDialog::Accepted || table->currentRow() < 0 ||
        table->currentRow() >= file.cards.size())
        return std::nullopt;
    return file.cards[table->currentRow()];
}

std::optional<IQNIDCardInfo> PickMemberCard(const QString& path) {
    const TestCardFile file = LoadTestCards(path, QDate::currentDate());
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("会员卡读卡器(模拟)"));
    dialog.resize(560, 300);
    auto* layout = new QVBoxLayout(&dialog);
    QString note = file.memberCards.isEmpty() ? QStringLiteral("测试卡文件 %1 中没有会员卡。").arg(path)
                                              : QStringLiteral("请选择刷的会员卡 (%1)").arg(path);
    if (!file.problems.isEmpty())
        note += QLatin1Char('\n') + file.problems.join(QLatin1Char('\n'));
    auto* label = new QLabel(note);
    label->setWordWrap(true);
    layout->addWidget(label);
    const QStringList headers{QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("病人ID"),
                              QStringLiteral("余额")};
    auto* table = new QTableWidget(int(file.memberCards.size()), int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < file.memberCards.size(); ++row) {
        const IQNIDCardInfo& c = file.memberCards[row];
        const QStringList cells{c.CardNo, c.Name, QString::number(c.PatientId), c.Balance};
        for (int col = 0; col < cells.size(); ++col)
            table->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
    if (!file.memberCards.isEmpty())
        table->selectRow(0);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox;
    QPushButton* swipe = buttons->addButton(QStringLiteral("刷卡(&S)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    swipe->setEnabled(!file.memberCards.isEmpty());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted || table->currentRow() < 0 ||
        table->currentRow() >= file.memberCards.size())
        return std::nullopt;
    return file.memberCards[table->currentRow()];
}

} // namespace qnhost
