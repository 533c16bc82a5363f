/*
 * Answers insurance-centre calls from JSON loaded at construction or set later, logging every call
 * in requests_ first. A queued answer replaces the work entirely. Otherwise Answer dispatches on
 * the function number, building documents with Ensure, Item and Copy. Exceptions and unsupported
 * requests come back as result 3 with the reason in lastError_.
 */
#include "host/services/devices/insurancecentre.h"

#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace qnhost {

namespace {

// Reuses the first child of that name so repeated calls edit one element; a new one is appended
// only when none exists.
QDomElement Ensure(QDomDocument& doc, QDomElement parent, const QString& name) {
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull()) {
        child = doc.createElement(name);
        parent.appendChild(child);
    }
    return child;
}

// The first item of a group under Root ("/Root/IAR1/Ie"), made when missing.
QDomElement Item(QDomDocument& doc, const QString& group) {
    return Ensure(doc, Ensure(doc, doc.documentElement(), group), QStringLiteral("Ie"));
}

// Keys missing from the JSON leave the element untouched. Numbers go through QString::number (3
// gives "3", 12.5 gives "12.5"), and other non-string values through toString, which yields an
// empty attribute.
void Copy(const QJsonObject& from, QDomElement& to, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QJsonValue value = from.value(QLatin1String(key));
        if (!value.isUndefined())
            to.setAttribute(QString::fromLatin1(key),
                            value.isDouble() ? QString::number(value.toDouble()) : value.toString());
    }
}

} // namespace

InsuranceCentre::InsuranceCentre(const QString& dataFile) : QnPackage(QStringLiteral("Qn.Insurance")) {
    QFile file(dataFile);
    // A missing file, or a document that is not a JSON object, leaves data_ empty, so every list
    // read from it is empty.
    if (!dataFile.isEmpty() && file.open(QIODevice::ReadOnly))
        data_ = QJsonDocument::fromJson(file.readAll()).object();
}

int InsuranceCentre::Failed(const QString& reason) {
    lastError_ = reason;
    return 3;
}

int InsuranceCentre::Execute(int cmd, int param, QString& data) noexcept {
    requests_.append({cmd, param, data});
    if (!answers_.isEmpty()) {
        const Request answer = answers_.dequeue();
        data = answer.xml;
        // Result 3 is the code Failed returns, so a queued failure also puts its text in
        // lastError_.
        if (answer.function == 3)
            lastError_ = answer.xml;
        return answer.function;
    }
    try {
        return Answer(cmd, param, data);
    } catch (...) {
        return Failed(QStringLiteral("医保中心模拟器处理失败."));
    }
}

int InsuranceCentre::Answer(int function, int institution, QString& xml) {
    const QJsonArray institutions = data_.value(QStringLiteral("institutions")).toArray();
    if (function == 100001) {
        xml = QStringLiteral("<ROOT><COUNT>%1</COUNT></ROOT>").arg(institutions.size());
        return 1;
    }
    if (function == 100002) {
        QDomDocument doc;
        doc.appendChild(doc.createElement(QStringLiteral("Root")));
        QDomElement group = Ensure(doc, doc.documentElement(), QStringLiteral("IAJ1"));
        for (const QJsonValue& value : institutions) {
            const QJsonObject one = value.toObject();
            // Every institution whose IAA01 equals the caller's param contributes its parameters;
            // none matching still answers 1 with an empty IAJ1.
            if (one.value(QStringLiteral("IAA01")).toInt() != institution)
                continue;
            for (const QJsonValue& parameter : one.value(QStringLiteral("parameters")).toArray()) {
                QDomElement item = doc.createElement(QStringLiteral("Ie"));
                Copy(parameter.toObject(), item, {"IAJ03", "IAJ04", "IAJ05"});
                group.appendChild(item);
            }
        }
        xml = doc.toString(-1);
        return 1;
    }
    if (function != 100210 && function != 100601 && function != 100603)
        return Failed(QStringLiteral("医保中心模拟器不支持功能[%1].").arg(function));
    QDomDocument doc;
    // The three document functions need a parsed request with a Root element; Item then creates
    // /Root/IAR1/Ie when the request lacked it.
    if (!doc.setContent(xml) || doc.documentElement().tagName() != QLatin1String("Root"))
        return Failed(QStringLiteral("医保中心模拟器: 请求不是有效的XML."));
    QDomElement registration = Item(doc, QStringLiteral("IAR1"));
    if (function == 100210) {
        const QString number = registration.attribute(QStringLiteral("IAK05")).trimmed();
        QDomElement person = Item(doc, QStringLiteral("PersonInfo"));
        const QString idNumber = person.attribute(QStringLiteral("IDNumber")).trimmed();
        for (const QJsonValue& value : data_.value(QStringLiteral("persons")).toArray()) {
            const QJsonObject insured = value.toObject();
            // An identifier matches only when the request gave it, so empty request values never
            // match a person with empty fields; the first matching person wins.
            const bool same =
                (!number.isEmpty() && insured.value(QStringLiteral("IAK05")).toString() == number) ||
                (!idNumber.isEmpty() && insured.value(QStringLiteral("IDNumber")).toString() == idNumber);
            if (!same)
                continue;
            const int own = insured.value(QStringLiteral("IAA01")).toInt();
            // IAA01 is set before the institution check so a 4 answer still names the person's own
            // institution; an institution of zero or less skips the check.
            registration.setAttribute(QStringLiteral("IAA01"), own);
            if (institution > 0 && own != institution) {
                xml = doc.toString(-1);
                return 4;
            }
            Copy(insured, registration, {"IAK04", "IAK05", "IAR43", "IAR45", "IAR33", "IAR35", "IAB02"});
            Copy(insured, person, {"PtName", "Sex", "BirthDay", "IDNumber", "Folk", "Address", "PtType"});
            xml = doc.toString(-1);
            return 1;
        }
        return Failed(QStringLiteral("未找到参保人员[%1].").arg(number.isEmpty() ? idNumber : number));
    }
    if (function == 100601) {
        registration.setAttribute(QStringLiteral("IAR32"), 1);
        // The counter lasts for the object's life: the third admission gets SIM00000003.
        registration.setAttribute(QStringLiteral("IAR25"),
                                  QStringLiteral("SIM%1").arg(++registrations_, 8, 10, QLatin1Char('0')));
        xml = doc.toString(-1);
        return 1;
    }
    registration.setAttribute(QStringLiteral("IAR32"), 2); // 100603: the admission cancelled
    xml = doc.toString(-1);
    return 1;
}

} // namespace qnhost
