/*
 * Loads the administrator's card file into card records and answers health-card requests by adding
 * a card's fields to the request document. LoadHealthCards records a readable problem for each
 * fault instead of failing, and Execute takes a queued reply first, then the card source, before
 * Answer builds the reply.
 */
#include "host/services/devices/healthcardservice.h"

#include "host/services/config/inifile.h"

#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace qnhost {

QString HealthCardFilePath(const QString& iniPath) {
    if (!iniPath.isEmpty()) {
        // A fresh IniFile reads quinel.ini on every call, so a changed setting counts without a
        // reload.
        const QString configured =
            IniFile(iniPath).Value(QStringLiteral("Devices"), QStringLiteral("HealthCardFile"), QString());
        if (!configured.trimmed().isEmpty())
            return configured.trimmed();
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/healthcards.json");
}

HealthCardFile LoadHealthCards(const QString& path) {
    HealthCardFile file;
    file.path = path;
    QFile in(path);
    if (!in.exists()) {
        file.problems << QStringLiteral("没有健康卡测试文件: %1").arg(path);
        return file;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        file.problems << QStringLiteral("文件不能打开: %1").arg(in.errorString());
        return file;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    if (!doc.isObject()) {
        file.problems << QStringLiteral("文件不是有效的JSON: %1").arg(error.errorString());
        return file;
    }
    const QJsonArray cards = doc.object().value(QStringLiteral("cards")).toArray();
    for (int i = 0; i < cards.size(); ++i) {
        const QJsonObject o = cards[i].toObject();
        HealthCard card;
        for (const QString& field : HealthCardService::ResponseFields)
            if (o.contains(field))
                card.insert(field, o.value(field).toVariant().toString().trimmed());
        // A card without a card number is reported by its position counted from 1 and left out;
        // the others still load.
        if (card.value(QStringLiteral("JKCardNo")).isEmpty()) {
            file.problems << QStringLiteral("第%1张卡: 没有健康卡号。").arg(i + 1);
            continue;
        }
        file.cards << card;
    }
    return file;
}

// The request document with the card under "/Root/Response".
QString HealthCardService::Answer(const QString& request, const HealthCard& card) {
    QDomDocument doc;
    // Anything not well formed or not rooted at "Root" throws, and Execute turns that into a
    // failure.
    if (!doc.setContent(request) || doc.documentElement().tagName() != QLatin1String("Root"))
        throw std::runtime_error("健康卡请求不是有效的XML.");
    QDomElement response = doc.createElement(QStringLiteral("Response"));
    for (const QString& field : ResponseFields) {
        if (!card.contains(field))
            continue;
        QDomElement node = doc.createElement(field);
        node.appendChild(doc.createTextNode(card.value(field)));
        response.appendChild(node);
    }
    doc.documentElement().appendChild(response);
    return doc.toString(-1);
}

qn::HResult HealthCardService::Execute(int function, QString& xml) noexcept {
    try {
        // Every request is recorded, including those of other functions, before the function is
        // checked.
        requests_ << xml;
        if (function != 100001)
            return qn::QN_FAIL;
        std::optional<HealthCard> card;
        if (!queued_.isEmpty()) {
            const Reply reply = queued_.dequeue();
            // A queued reply without a card returns its text with its own result, so raw replies
            // and faults differ only in that result.
            if (!reply.card) {
                xml = reply.text;
                return reply.result;
            }
            card = reply.card;
        } else if (source_) {
            card = source_();
        }
        // With no card, the request comes back unchanged with QN_FALSE.
        if (!card)
            return qn::QN_FALSE;
        xml = Answer(xml, *card);
        return qn::QN_OK;
    } catch (const std::exception& e) {
        // On an exception the caller gets its message in place of the request.
        xml = QString::fromUtf8(e.what());
        return qn::QN_FAIL;
    }
}

} // namespace qnhost
