/*
 * Reads the administrator's test-card JSON file into identity cards and member cards, and shows
 * them in the shared simulator picker. LoadTestCards does the parsing for both pickers: a card
 * that fails its checks is skipped and adds a numbered line to problems, so the lists hold only
 * pickable cards. PickTestCard and PickMemberCard reload the file on each call, build the note
 * from the file's existence, its cards and its problems, and map the picked row back to the list
 * the rows were built from.
 */
#include "host/services/dialogs/idcardsimulator.h"

#include "host/services/config/inifile.h"
#include "host/services/devices/idcardnumber.h"
#include "host/services/dialogs/simulatorpicker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace qnhost {

// A configured path is used only when it is non-blank after trimming, and is returned trimmed; an
// empty iniPath skips the ini file and goes straight to idcards.json in the application's local
// data folder.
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

// The no-end marker becomes 9999-12-31; blank or malformed text makes fromString fail and gives an
// invalid QDate.
QDate DateOf(const QJsonValue& value) {
    const QString text = value.toString().trimmed();
    if (text == QStringLiteral("长期"))
        return QDate(9999, 12, 31);
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// Problem numbers are 1-based positions in the memberCards array, counted over every entry
// including skipped ones. A non-object entry reads as an empty object and is reported as lacking
// card number or patient; an absent or non-integer patientId reads as 0 and fails the check of at
// least 1.
void LoadMemberCards(const QJsonArray& cards, TestCardFile& file) {
    for (int i = 0; i < cards.size(); ++i) {
        const QJsonObject o = cards[i].toObject();
        IQNIDCardInfo card;
        card.CardNo = o.value(QStringLiteral("cardNo")).toString().trimmed();
        card.Name = o.value(QStringLiteral("name")).toString().trimmed();
        card.PatientId = o.value(QStringLiteral("patientId")).toInt();
        // The balance is money: kept as the file writes it, never through a binary number.
        const QJsonValue balance = o.value(QStringLiteral("balance"));
        // A numeric balance such as 500.0 becomes empty text; only a JSON string keeps its value.
        card.Balance = balance.isString() ? balance.toString().trimmed() : QString();
        if (card.CardNo.isEmpty() || card.PatientId < 1) {
            file.problems << QStringLiteral("第%1张会员卡: 没有卡号或病人。").arg(i + 1);
            continue;
        }
        const QJsonObject values = o.value(QStringLiteral("values")).toObject();
        // Each value is turned into text through QVariant, so a JSON number 2 is stored as "2".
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
    // A missing file is not listed as a problem: it returns with exists false and empty lists, and
    // PickTestCard tells the clerk to have the file created.
    file.exists = in.exists();
    if (!file.exists)
        return file;
    if (!in.open(QIODevice::ReadOnly)) {
        file.problems << QStringLiteral("文件不能打开: %1").arg(in.errorString());
        return file;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    // Both a parse failure and a valid document whose top level is not an object end the load with
    // one problem and no cards of either kind.
    if (doc.isNull() || !doc.isObject()) {
        file.problems << QStringLiteral("文件不是有效的JSON: %1").arg(error.errorString());
        return file;
    }
    const QJsonArray cards = doc.object().value(QStringLiteral("cards")).toArray();
    // Photo names are resolved against the JSON file's own folder, not the working directory.
    const QDir folder = QFileInfo(path).absoluteDir();
    for (int i = 0; i < cards.size(); ++i) {
        const QJsonObject o = cards[i].toObject();
        IQNIDCardInfo card;
        card.Name = o.value(QStringLiteral("name")).toString().trimmed();
        QString reason;
        const auto facts =
            DecodeResidentIdNumber(o.value(QStringLiteral("idNumber")).toString(), today, &reason);
        // The name is checked first: when it is empty the problem says so even if the number is
        // also wrong; otherwise the decoder's reason is reported.
        if (card.Name.isEmpty() || !facts) {
            file.problems << QStringLiteral("第%1张卡: %2")
                                 .arg(i + 1)
                                 .arg(card.Name.isEmpty() ? QStringLiteral("没有姓名。") : reason);
            continue;
        }
        card.IdNumber = facts->number;
        // An explicit birthDate overrides the date decoded from the number even when it does not
        // parse; the age below is counted from whichever date was chosen.
        card.BirthDate = o.contains(QStringLiteral("birthDate"))
                             ? DateOf(o.value(QStringLiteral("birthDate")))
                             : facts->birthDate;
        // toInt with a default returns the decoded sex when "sex" is absent or not a number, so
        // only a numeric value overrides it.
        card.Sex = o.value(QStringLiteral("sex")).toInt(facts->sex);
        card.Age = AgeInYears(card.BirthDate, today);
        card.Nation = o.value(QStringLiteral("nation")).toString().trimmed();
        card.Address = o.value(QStringLiteral("address")).toString().trimmed();
        card.Authority = o.value(QStringLiteral("authority")).toString().trimmed();
        card.ValidFrom = DateOf(o.value(QStringLiteral("validFrom")));
        card.ValidTo = DateOf(o.value(QStringLiteral("validTo")));
        const QString photo = o.value(QStringLiteral("photo")).toString().trimmed();
        // An unreadable photo is reported, but the card is still kept, without a photo.
        if (!photo.isEmpty()) {
            QFile image(folder.absoluteFilePath(photo));
            if (image.open(QIODevice::ReadOnly))
                card.Photo = image.readAll();
            else
                file.problems << QStringLiteral("第%1张卡: 照片[%2]不能读取。").arg(i + 1).arg(photo);
        }
        file.cards << card;
    }
    // Member cards are read only once the document has loaded as an object, from the same file.
    LoadMemberCards(doc.object().value(QStringLiteral("memberCards")).toArray(), file);
    return file;
}

static QString SexText(int sex) {
    return sex == 1 ? QStringLiteral("男") : sex == 2 ? QStringLiteral("女") : QStringLiteral("未知");
}

std::optional<IQNIDCardInfo> PickTestCard(const QString& path, const QDate& today) {
    const TestCardFile file = LoadTestCards(path, today);
    SimulatorChoice choice;
    choice.title = QStringLiteral("身份证读卡器(模拟)");
    if (!file.exists)
        choice.note = QStringLiteral("没有测试卡文件: %1\n请管理员按说明建立该文件。").arg(path);
    else if (file.cards.isEmpty())
        choice.note = QStringLiteral("测试卡文件 %1 中没有可用的卡。").arg(path);
    else
        choice.note = QStringLiteral("请选择放在读卡器上的身份证 (%1)").arg(path);
    if (!file.problems.isEmpty())
        choice.note += QLatin1Char('\n') + file.problems.join(QLatin1Char('\n'));
    choice.headers = {QStringLiteral("姓名"),     QStringLiteral("性别"), QStringLiteral("出生日期"),
                      QStringLiteral("身份证号"), QStringLiteral("民族"), QStringLiteral("地址")};
    for (const IQNIDCardInfo& c : file.cards)
        choice.rows.append({c.Name, SexText(c.Sex), c.BirthDate.toString(QStringLiteral("yyyy-MM-dd")),
                            c.IdNumber, c.Nation, c.Address});
    choice.placeText = QStringLiteral("放卡(&P)");
    const int picked = PickSimulatorRow(choice);
    return picked < 0 ? std::nullopt : std::optional<IQNIDCardInfo>(file.cards[picked]);
}

std::optional<IQNIDCardInfo> PickMemberCard(const QString& path) {
    // The member picker takes no date; the current date is passed only because LoadTestCards needs
    // one for identity-card ages.
    const TestCardFile file = LoadTestCards(path, QDate::currentDate());
    SimulatorChoice choice;
    choice.title = QStringLiteral("会员卡读卡器(模拟)");
    // Unlike PickTestCard, a missing file and a file without member cards both give the same
    // no-member-cards line.
    choice.note = file.memberCards.isEmpty() ? QStringLiteral("测试卡文件 %1 中没有会员卡。").arg(path)
                                             : QStringLiteral("请选择刷的会员卡 (%1)").arg(path);
    if (!file.problems.isEmpty())
        choice.note += QLatin1Char('\n') + file.problems.join(QLatin1Char('\n'));
    choice.headers = {QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("病人ID"),
                      QStringLiteral("余额")};
    for (const IQNIDCardInfo& c : file.memberCards)
        choice.rows.append({c.CardNo, c.Name, QString::number(c.PatientId), c.Balance});
    choice.placeText = QStringLiteral("刷卡(&S)");
    const int picked = PickSimulatorRow(choice);
    return picked < 0 ? std::nullopt : std::optional<IQNIDCardInfo>(file.memberCards[picked]);
}

} // namespace qnhost
