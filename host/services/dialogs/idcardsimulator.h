#pragma once
// The identity-card reader's stand-in at a workstation without a reader: a window lists the test
// cards of a file the administrator keeps, and the clerk picks the card "placed on the reader".
//
// The file is named by quinel.ini ([Devices] IDCardFile=) or else is idcards.json in the user's
// data folder (~/.local/share/quinel/idcards.json). It is UTF-8 JSON:
//
//   { "cards": [
//       { "name": "张三", "idNumber": "32010219850307102X", "nation": "汉",
//         "address": "北京市朝阳区示例路1号", "authority": "北京市公安局朝阳分局",
//         "validFrom": "2015-06-01", "validTo": "2035-06-01", "photo": "zhangsan.jpg" } ] }
//
// Only "name" and "idNumber" are required. "sex" (1 male, 2 female) and "birthDate"
// ("YYYY-MM-DD") default to what the number tells; "validTo" may be "长期" (no end); "photo" is an
// image file beside the JSON file. A card whose number is wrong is listed as a problem and cannot
// be picked. host/services/devices/idcards.example.json is a sample with made-up people.
//
// The member-card reader ("VBU_Card") lists the file's "memberCards":
//
//   "memberCards": [ { "cardNo": "HY0001", "name": "张三", "patientId": 3, "balance": "500.00",
//                      "values": { "ACF01": "2", "SAA09": "1", "ABC02": "自费" } } ]
//
// "cardNo" and "patientId" (the member's patient, 1 or more) are required; "balance" is the
// member account's balance as exact text; "values" are the card's named values as it gives them.

#include "host/api/iqnidcard.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

namespace qnhost {

struct TestCardFile {
    QString path;
    bool exists = false;
    QList<IQNIDCardInfo> cards;
    QList<IQNIDCardInfo> memberCards;
    QStringList problems; // one line per card or file fault, for the administrator
};

// The configured file of quinel.ini at iniPath, or the default one.
QString TestCardFilePath(const QString& iniPath);
// Reads the file; ages are counted on today.
TestCardFile LoadTestCards(const QString& path, const QDate& today);

// Shows the simulator window over the active window; empty when the clerk cancels.
std::optional<IQNIDCardInfo> PickTestCard(const QString& path, const QDate& today);
// The same for the member-card reader.
std::optional<IQNIDCardInfo> PickMemberCard(const QString& path);

} // namespace qnhost
