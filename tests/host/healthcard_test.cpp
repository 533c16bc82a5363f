// The health-card terminal's simulator: the request answered with the card, scripted replies and
// faults, and the administrator's card file.
#include "host/api/qnref.h"
#include "host/services/devices/healthcardservice.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The request as the package sends it: a Root holding one Ie element, whose attributes the service
// must leave in place in its answer.
const QString kRequest = QStringLiteral(R"(<Root><Ie VAA01="0" VAA07="0" ACF01="2" Location="4"/></Root>)");

// Returns the text of the named child of the Response element under the root, or an empty string
// when either element is missing. It returns "<not xml>" when the answer does not parse, so a
// broken answer cannot pass for a missing field.
QString ResponseText(const QString& xml, const QString& field) {
    QDomDocument doc;
    if (!doc.setContent(xml))
        return QStringLiteral("<not xml>");
    return doc.documentElement()
        .firstChildElement(QStringLiteral("Response"))
        .firstChildElement(field)
        .text();
}

// The service is given a function that supplies the card, and function 100001 answers in place. It
// writes the card's fields into a Response element of the same document.
TEST(HealthCardService, AnswersTheRequestWithTheCardItsGiven) {
    QnRef<qnhost::HealthCardService> service(new qnhost::HealthCardService([] {
        return std::optional<qnhost::HealthCard>({{QStringLiteral("JKCardNo"), QStringLiteral("JK1")},
                                                  {QStringLiteral("Name"), QStringLiteral("黄丽萍")}});
    }));
    QString xml = kRequest;
    ASSERT_EQ(service->Execute(100001, xml), qn::QN_OK);
    EXPECT_EQ(ResponseText(xml, QStringLiteral("JKCardNo")), QStringLiteral("JK1"));
    EXPECT_EQ(ResponseText(xml, QStringLiteral("Name")), QStringLiteral("黄丽萍"));
    // A field the card does not give is not answered at all.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    EXPECT_TRUE(doc.documentElement()
                    .firstChildElement(QStringLiteral("Response"))
                    .firstChildElement(QStringLiteral("IDCode"))
                    .isNull());
    // The Ie element and its Location attribute are still there, so the response is added to the
    // request rather than replacing it.
    EXPECT_EQ(
        doc.documentElement().firstChildElement(QStringLiteral("Ie")).attribute(QStringLiteral("Location")),
        QStringLiteral("4"));
    // Requests() keeps each request text as it arrived, before Execute rewrote it.
    EXPECT_EQ(service->Requests(), QStringList{kRequest});
}

// Each Execute call takes one queued entry, in the order queued. A raw reply replaces the text
// verbatim with QN_OK, even when it is not XML. A fault replaces the text with its message and
// returns QN_FAIL. A queued card is answered like a supplied one.
TEST(HealthCardService, QueuedRepliesAndFaultsComeFirst) {
    QnRef<qnhost::HealthCardService> service(new qnhost::HealthCardService);
    service->QueueRawReply(QStringLiteral("not xml at all"));
    service->QueueFault(QStringLiteral("读卡器未连接"));
    service->QueueCard({{QStringLiteral("JKCardNo"), QStringLiteral("JK2")}});
    QString xml = kRequest;
    EXPECT_EQ(service->Execute(100001, xml), qn::QN_OK);
    EXPECT_EQ(xml, QStringLiteral("not xml at all"));
    xml = kRequest;
    EXPECT_EQ(service->Execute(100001, xml), qn::QN_FAIL);
    EXPECT_EQ(xml, QStringLiteral("读卡器未连接"));
    xml = kRequest;
    EXPECT_EQ(service->Execute(100001, xml), qn::QN_OK);
    EXPECT_EQ(ResponseText(xml, QStringLiteral("JKCardNo")), QStringLiteral("JK2"));
    // Nothing queued and nobody to ask: no card.
    xml = kRequest;
    // With the queue empty and no card function given to the constructor, the result is QN_FALSE
    // rather than a fault.
    EXPECT_EQ(service->Execute(100001, xml), qn::QN_FALSE);
    // Another function, or a request that is not XML, is a fault.
    EXPECT_EQ(service->Execute(100002, xml), qn::QN_FAIL);
    // A card is queued first, so the failure on the broken request can only come from parsing, not
    // from an empty queue.
    service->QueueCard({{QStringLiteral("JKCardNo"), QStringLiteral("JK3")}});
    xml = QStringLiteral("<Root");
    EXPECT_EQ(service->Execute(100001, xml), qn::QN_FAIL);
}

// The file holds a "cards" array, and a card without JKCardNo is left out and reported in problems
// by its 1-based position. Non-string values such as Sex 1 come back as text, and escaped quotes
// in a name survive.
TEST(HealthCardFile, LoadsCardsAndListsTheFaultyOnes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("healthcards.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"cards": [{"JKCardNo": "JK9", "Name": "吴\"国\"栋", "Sex": 1}, {"Name": "无卡号"}]})");
    file.close();
    const qnhost::HealthCardFile cards = qnhost::LoadHealthCards(path);
    ASSERT_EQ(cards.cards.size(), 1);
    EXPECT_EQ(cards.cards.first().value(QStringLiteral("Name")), QStringLiteral("吴\"国\"栋"));
    EXPECT_EQ(cards.cards.first().value(QStringLiteral("Sex")), QStringLiteral("1"));
    ASSERT_EQ(cards.problems.size(), 1);
    EXPECT_TRUE(cards.problems.first().contains(QStringLiteral("第2张卡")));
    // A missing file is reported as a problem rather than giving a silent empty result.
    EXPECT_FALSE(qnhost::LoadHealthCards(dir.filePath(QStringLiteral("none.json"))).problems.isEmpty());
    // The example file kept beside the service is found relative to this source file's folder, and
    // it must load two cards with no problems.
    const qnhost::HealthCardFile example = qnhost::LoadHealthCards(
        QFileInfo(QStringLiteral(__FILE__))
            .dir()
            .filePath(QStringLiteral("../../host/services/devices/healthcards.example.json")));
    EXPECT_EQ(example.cards.size(), 2);
    EXPECT_TRUE(example.problems.isEmpty());
}

} // namespace
