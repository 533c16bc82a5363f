// The simulated command services: answers by rule from the answers file, queued faults, what was
// sent kept in memory and in the journal, and a service not ready.
#include "host/api/qnref.h"
#include "host/services/devices/commandservice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace qnhost;

namespace {

// The answers file maps command 1 to a list of rules. The first rule applies only when a request
// line reads VAA15=510107200106043460. The rule without "when" answers every other request.
TEST(CommandServiceTest, AnswersByRuleKeepsWhatItWasSentAndTakesFaults) {
    QTemporaryDir dir;
    const QString answers = dir.filePath(QStringLiteral("commands.json"));
    const QString journal = dir.filePath(QStringLiteral("commands.log"));
    QFile file(answers);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"({"1": [{"when": "VAA15=510107200106043460", "result": 1, "reply": "result=1\r\nbdp02=贫困人口"},
                        {"result": 1, "reply": "result=0"}]})");
    file.close();
    // The journal path is given here, and each Execute adds a line to it.
    auto state =
        std::make_shared<CommandServiceState>(QStringLiteral("IQNPoorPeopleClient"), answers, journal);
    QnRef<CommandService> service(new CommandService(state));
    struct Case {
        QString request;
        QString reply;
    } cases[] = {
        {QStringLiteral("VAA15=510107200106043460\r\nVAA05=刘雨欣\r\nACF01=2\r\nAplace=5"),
         QStringLiteral("result=1\r\nbdp02=贫困人口")},
        {QStringLiteral("VAA15=110101199001011234\r\nVAA05=某\r\nACF01=2\r\nAplace=5"),
         QStringLiteral("result=0")},
    };
    for (const Case& c : cases) {
        QString text = c.request;
        int result = 0;
        // Execute replaces the request text with the rule's reply and sets the rule's result.
        EXPECT_EQ(service->Execute(1, text, result), qn::QN_OK);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(text, c.reply);
    }
    // A command without a rule is done and keeps its text.
    QString other = QStringLiteral("VAA01=1\r\nVAE01=2");
    int result = 0;
    // Command 10000025 has no rule: the result is 1 and the text is left as it was sent.
    service->Execute(10000025, other, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(other, QStringLiteral("VAA01=1\r\nVAE01=2"));
    // A queued fault is the result of the next Execute.
    state->faults.enqueue(-1);
    service->Execute(10000025, other, result);
    EXPECT_EQ(result, -1);

    // All four sends are kept, the faulted one too. Index 2 is the first call to 10000025, and the
    // journal has one line per send.
    ASSERT_EQ(state->Sent().size(), 4);
    EXPECT_EQ(state->Sent().at(2).command, 10000025);
    QFile log(journal);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(u'\n'), 4);

    // Clearing `ready` on the shared state is what Ready reports.
    state->ready = false;
    bool ready = true;
    service->Ready(ready);
    EXPECT_FALSE(ready);
}

} // namespace
