// The simulated insurance centre as the administrator's data file describes it, and as tests
// script it.
#include "host/api/qnref.h"
#include "host/services/devices/insurancecentre.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Builds the path from this source file's own folder, two levels up into host/services/devices, so
// the test needs the source tree where it was compiled. Each call returns a new centre, so no test
// sees another's recorded requests.
QnRef<qnhost::InsuranceCentre> ExampleCentre() {
    const QString file = QFileInfo(QStringLiteral(__FILE__))
                             .dir()
                             .filePath(QStringLiteral("../../host/services/devices/insurance.example.json"));
    return QnRef<qnhost::InsuranceCentre>(new qnhost::InsuranceCentre(file));
}

TEST(InsuranceCentre, TheExampleFileAnswersEveryFunction) {
    QnRef<qnhost::InsuranceCentre> centre = ExampleCentre();
    QString xml;
    // Execute answers 1 on success and writes its reply into the same string; the example file's
    // institutions give a COUNT of 2.
    ASSERT_EQ(centre->Execute(100001, 0, xml), 1);
    EXPECT_EQ(xml, QStringLiteral("<ROOT><COUNT>2</COUNT></ROOT>"));
    xml.clear();
    ASSERT_EQ(centre->Execute(100002, 1, xml), 1);
    EXPECT_TRUE(xml.contains(QStringLiteral("医保入院登记失败是否转自费"))) << xml.toStdString();

    // The request goes in through xml and the reply replaces it, so the card's details are parsed
    // back out of this same string.
    xml = QStringLiteral("<Root><PersonInfo><Ie Location=\"2\"/></PersonInfo><IAR1><Ie "
                         "IAK05=\"440106198507224014\"/></IAR1></Root>");
    ASSERT_EQ(centre->Execute(100210, 1, xml), 1);
    QDomDocument card;
    ASSERT_TRUE(card.setContent(xml));
    EXPECT_EQ(
        card.documentElement().firstChildElement("PersonInfo").firstChildElement("Ie").attribute("PtName"),
        QStringLiteral("陈志明"));
    EXPECT_EQ(card.documentElement().firstChildElement("IAR1").firstChildElement("Ie").attribute("IAR45"),
              QStringLiteral("城镇职工"));

    for (const int function : {100601, 100603}) {
        // Rebuilt on each pass because Execute overwrites it with the reply.
        QString registration =
            QStringLiteral("<Root><RegInfo><Ie VAE01=\"1\"/></RegInfo><IAR1><Ie IAA01=\"1\"/></IAR1></Root>");
        ASSERT_EQ(centre->Execute(function, 1, registration), 1);
        QDomDocument reply;
        ASSERT_TRUE(reply.setContent(registration));
        // The same registration gets IAR32 "1" from 100601 and "2" from 100603.
        EXPECT_EQ(
            reply.documentElement().firstChildElement("IAR1").firstChildElement("Ie").attribute("IAR32"),
            function == 100601 ? "1" : "2");
    }
    QString unknown;
    // A function the centre lacks answers 3 and leaves its reason for GetLastError.
    EXPECT_EQ(centre->Execute(123456, 1, unknown), 3);
    QString reason;
    centre->GetLastError(reason);
    EXPECT_EQ(reason, QStringLiteral("医保中心模拟器不支持功能[123456]."));
    // Every call is recorded, the failed one too: two lookups, the card, two registrations and the
    // unknown function make 6.
    EXPECT_EQ(centre->Requests().size(), 6);
}

TEST(InsuranceCentre, QueuedAnswersComeFirstAndAMissingFileHasNoInstitutions) {
    QnRef<qnhost::InsuranceCentre> centre(new qnhost::InsuranceCentre(QStringLiteral("/no/such/file.json")));
    // A queued answer is used before the file: this one answers 2 with an empty reply.
    centre->QueueAnswer(2, QString());
    QString xml = QStringLiteral("<Root/>");
    EXPECT_EQ(centre->Execute(100210, 1, xml), 2); // cancelled at the centre
    // The request is still recorded as it was sent, even though the queue answered it.
    EXPECT_EQ(centre->Requests().first().xml, QStringLiteral("<Root/>"));
    xml.clear();
    // The queue held only one answer, so this call falls back to the file; a missing file yields
    // no institutions and COUNT 0.
    ASSERT_EQ(centre->Execute(100001, 0, xml), 1);
    EXPECT_EQ(xml, QStringLiteral("<ROOT><COUNT>0</COUNT></ROOT>"));
}

} // namespace
