// Resident identity numbers decoded by the host's card reader service, and cards taken from the
// reader's queue and from the administrator's test-card file.
#include "host/api/qnref.h"
#include "host/services/devices/idcardnumber.h"
#include "host/services/devices/idcardservice.h"
#include "host/services/dialogs/idcardsimulator.h"
#include "tests/support/fakeidcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fixed "today" used for every decode, so the expected ages stay the same whatever date the
// tests run on.
const QDate kToday(2024, 6, 1);

// One row of the decoding table. The expected fields are filled only on the side, valid or
// invalid, that the row exercises.
struct NumberCase {
    const char* typed;
    bool valid;
    const char* normalised; // when valid
    const char* birth;      // when valid
    // Sex code as the table expects it: 1 when the sex digit is odd and 2 when it is even. For
    // example, the 17th character of 32010219850307102X is 2, giving sex 2.
    int sex;
    // Whole years reached by kToday. For 1976-09-12 the birthday has not yet come by 1 June 2024,
    // so 2024 − 1976 − 1 = 47.
    int age;
    // A fragment of the failure text that reason must contain; the whole message is not compared.
    const char* reasonPart; // when invalid
};

class IdCardNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(IdCardNumbers, DecodesOrGivesTheReason) {
    const NumberCase& c = GetParam();
    QString reason;
    // reason is filled only when decoding fails; when the row is valid it appears only as the
    // message of a failed assertion.
    const auto facts = qnhost::DecodeResidentIdNumber(QString::fromUtf8(c.typed), kToday, &reason);
    if (c.valid) {
        ASSERT_TRUE(facts.has_value()) << reason.toStdString();
        EXPECT_EQ(facts->number, QString::fromUtf8(c.normalised));
        EXPECT_EQ(facts->birthDate, QDate::fromString(QString::fromUtf8(c.birth), Qt::ISODate));
        EXPECT_EQ(facts->sex, c.sex);
        EXPECT_EQ(facts->age, c.age);
    } else {
        EXPECT_FALSE(facts.has_value());
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reasonPart))) << reason.toStdString();
    }
}

// Each row becomes one instance of DecodesOrGivesTheReason. The leading and trailing spaces and
// the lower-case x in the second row must come back trimmed and upper-cased in the normalised
// form.
INSTANTIATE_TEST_SUITE_P(
    Table, IdCardNumbers,
    ::testing::Values(
        // 18 characters with the check character X, typed upper and lower case
        NumberCase{"32010219850307102X", true, "32010219850307102X", "1985-03-07", 2, 39, ""},
        NumberCase{" 32010219850307102x ", true, "32010219850307102X", "1985-03-07", 2, 39, ""},
        NumberCase{"44030419760912101X", true, "44030419760912101X", "1976-09-12", 1, 47, ""},
        NumberCase{"440304199206152347", true, "440304199206152347", "1992-06-15", 2, 31, ""},
        // born on 29 February: 8 on 1 June 2024
        NumberCase{"510107201602290027", true, "510107201602290027", "2016-02-29", 2, 8, ""},
        // the old 15-digit form: 1900s, last digit the sex, normalised with century and check
        NumberCase{"320102850307123", true, "320102198503071230", "1985-03-07", 1, 39, ""},
        NumberCase{"320102850601124", true, "320102198506011241", "1985-06-01", 2, 39, ""},
        // wrong check character
        NumberCase{"320102198503071025", false, "", "", 0, 0, "校验位错误"},
        NumberCase{"440304199206152348", false, "", "", 0, 0, "校验位错误"},
        // wrong length
        NumberCase{"3201021985030710", false, "", "", 0, 0, "应为18位或15位"},
        NumberCase{"32010219850307102X1", false, "", "", 0, 0, "应为18位或15位"},
        NumberCase{"", false, "", "", 0, 0, "为空"},
        // not digits
        NumberCase{"3201021985A307102X", false, "", "", 0, 0, "只能是17位数字"},
        NumberCase{"32010285030712X", false, "", "", 0, 0, "只能由数字组成"},
        // impossible date 1999-02-30 (a right check character does not save it)
        NumberCase{"110105199902300015", false, "", "", 0, 0, "不是有效日期"},
        // born after today
        NumberCase{"110105202501010011", false, "", "", 0, 0, "晚于今天"}));

TEST(IdCardNumber, CheckCharacterFollowsTheWeights) {
    // The expected characters follow the weighted check sum over 17 digits. For 32010219850307102
    // the sum is 200, and 200 mod 11 is 2, which maps to X.
    EXPECT_EQ(qnhost::IdNumberCheckCharacter(QStringLiteral("32010219850307102")), QLatin1Char('X'));
    EXPECT_EQ(qnhost::IdNumberCheckCharacter(QStringLiteral("44030419920615234")), QLatin1Char('7'));
    // Sixteen digits give a null character instead of a check character.
    EXPECT_TRUE(qnhost::IdNumberCheckCharacter(QStringLiteral("4403041992061523")).isNull());
}

TEST(IdCardNumber, AgeCountsWholeYears) {
    // One day before the birthday still counts the previous year: 38 on 1 June 2024 for someone
    // born on 2 June 1985, and 39 for someone born on 1 June.
    EXPECT_EQ(qnhost::AgeInYears(QDate(1985, 6, 2), kToday), 38);
    EXPECT_EQ(qnhost::AgeInYears(QDate(1985, 6, 1), kToday), 39);
    // Someone born on 29 February is still 6 on 28 February 2023 and reaches 7 on 1 March, so in a
    // non-leap year the birthday counts from 1 March.
    EXPECT_EQ(qnhost::AgeInYears(QDate(2016, 2, 29), QDate(2023, 2, 28)), 6);
    EXPECT_EQ(qnhost::AgeInYears(QDate(2016, 2, 29), QDate(2023, 3, 1)), 7);
    EXPECT_EQ(qnhost::AgeInYears(QDate(2024, 6, 1), kToday), 0);
}

class IdCardServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = QnRef<qnhost::IdCardService>(new qnhost::IdCardService);
        // Pins the service's clock to kToday, so the ages it derives match the table above.
        service_->SetClock([] { return kToday; });
        // The simulator window never opens in a test: without a queued card nothing is placed.
        service_->SetCardSource([]() -> std::optional<IQNIDCardInfo> { return std::nullopt; });
    }
    QnRef<qnhost::IdCardService> service_;
};

TEST_F(IdCardServiceTest, OpensTheIdentityAndTheMemberCardReadersOnly) {
    bool ready = true;
    // ready is set to true beforehand, so only the service can make it false: a service with no
    // reader opened reports not ready.
    service_->IsReady(ready);
    EXPECT_FALSE(ready);
    // Only "Default" and "VBU_Card" open. Any other reader name fails, and the error text names
    // the reader that was refused.
    EXPECT_EQ(service_->Open(QStringLiteral("CustomerCard")), qn::QN_FAIL);
    QString error;
    service_->GetLastError(error);
    EXPECT_TRUE(error.contains(QStringLiteral("CustomerCard")));
    EXPECT_EQ(service_->Open(QStringLiteral("Default")), qn::QN_OK);
    service_->IsReady(ready);
    EXPECT_TRUE(ready);
    EXPECT_EQ(service_->Open(QStringLiteral("VBU_Card")), qn::QN_OK);
}

// A member card is read as the card gives it: no identity number is completed from it, and the
// member-card simulator is asked, not the identity-card one.
TEST_F(IdCardServiceTest, TheMemberCardReaderReadsMemberCards) {
    int identityAsked = 0;
    // This source should never be called for the member-card reader; identityAsked stays at 0 to
    // prove it.
    service_->SetCardSource([&]() -> std::optional<IQNIDCardInfo> {
        ++identityAsked;
        return std::nullopt;
    });
    IQNIDCardInfo placed;
    placed.CardNo = QStringLiteral("HY0001");
    placed.PatientId = 7;
    placed.Balance = QStringLiteral("1523.60");
    placed.Values.insert(QStringLiteral("ACF01"), QStringLiteral("2"));
    service_->SetMemberCardSource([&] { return std::optional<IQNIDCardInfo>(placed); });
    ASSERT_EQ(service_->Open(QStringLiteral("VBU_Card")), qn::QN_OK);
    IQNIDCardInfo card;
    // The member card comes back as the source gave it: the balance stays the same string, and
    // with no identity number nothing is decoded, so the age stays 0.
    ASSERT_EQ(service_->Read(-1, card), qn::QN_OK);
    EXPECT_EQ(card.CardNo, QStringLiteral("HY0001"));
    EXPECT_EQ(card.PatientId, 7);
    EXPECT_EQ(card.Balance, QStringLiteral("1523.60"));
    EXPECT_TRUE(card.IdNumber.isEmpty());
    EXPECT_EQ(card.Age, 0);
    EXPECT_EQ(identityAsked, 0);
    service_->SetMemberCardSource([] { return std::optional<IQNIDCardInfo>(); });
    // An empty member source makes Read return QN_FALSE rather than QN_FAIL, with its own message,
    // while the reader stays open.
    EXPECT_EQ(service_->Read(-1, card), qn::QN_FALSE);
    QString error;
    service_->GetLastError(error);
    EXPECT_EQ(error, QStringLiteral("没有读到会员卡。"));
}

TEST_F(IdCardServiceTest, ReadTakesTheQueuedCardsInOrder) {
    ASSERT_EQ(service_->Open(QStringLiteral("Default")), qn::QN_OK);
    IQNIDCardInfo first;
    first.Name = QStringLiteral("林晓雯");
    // The lower-case x is entered on purpose; Read normalises it, then derives the birth date, sex
    // and age from the number. Fields the card already holds, such as Nation, pass through
    // unchanged.
    first.IdNumber = QStringLiteral("32010219850307102x");
    first.Nation = QStringLiteral("汉");
    IQNIDCardInfo second;
    second.Name = QStringLiteral("赵建国");
    second.IdNumber = QStringLiteral("44030419760912101X");
    service_->QueueCard(first);
    service_->QueueCard(second);

    IQNIDCardInfo card;
    // Cards queued with QueueCard are handed out first in, first out, one per Read.
    ASSERT_EQ(service_->Read(-1, card), qn::QN_OK);
    EXPECT_EQ(card.Name, QStringLiteral("林晓雯"));
    EXPECT_EQ(card.IdNumber, QStringLiteral("32010219850307102X"));
    EXPECT_EQ(card.BirthDate, QDate(1985, 3, 7));
    EXPECT_EQ(card.Sex, 2);
    EXPECT_EQ(card.Age, 39);
    EXPECT_EQ(card.Nation, QStringLiteral("汉"));

    ASSERT_EQ(service_->Read(-1, card), qn::QN_OK);
    EXPECT_EQ(card.Name, QStringLiteral("赵建国"));
    EXPECT_EQ(card.Sex, 1);
    IQNIDCardInfo last;
    // GetCardInfo returns the card from the most recent successful Read.
    EXPECT_EQ(service_->GetCardInfo(last), qn::QN_OK);
    EXPECT_EQ(last.Name, QStringLiteral("赵建国"));

    // Once the queue is empty, Read returns QN_FALSE, and the fixture's empty card source adds
    // nothing more.
    EXPECT_EQ(service_->Read(-1, card), qn::QN_FALSE);
    EXPECT_EQ(service_->QueuedCards(), 0);
}

TEST_F(IdCardServiceTest, ReadNeedsAnOpenReader) {
    IQNIDCardInfo card;
    // Without an Open, Read fails with QN_FAIL, unlike the QN_FALSE returned for an open reader
    // with no card.
    EXPECT_EQ(service_->Read(-1, card), qn::QN_FAIL);
    QString error;
    service_->GetLastError(error);
    EXPECT_EQ(error, QStringLiteral("读卡器没有打开。"));
}

TEST_F(IdCardServiceTest, DecodeFillsTheInfoAndKeepsItAsTheLastResult) {
    IQNIDCardInfo info;
    // Before any successful read or decode there is no last result, so GetCardInfo returns
    // QN_FALSE.
    EXPECT_EQ(service_->GetCardInfo(info), qn::QN_FALSE);
    // Decoding on its own fills info from the number and stores it as the last result; the
    // 15-digit form is widened to 18 characters with a check character.
    ASSERT_EQ(service_->DecodeIdNumber(QStringLiteral("320102850307123"), 0, info), qn::QN_OK);
    EXPECT_EQ(info.IdNumber, QStringLiteral("320102198503071230"));
    EXPECT_EQ(info.BirthDate, QDate(1985, 3, 7));
    EXPECT_EQ(info.Sex, 1);
    EXPECT_EQ(info.Age, 39);
    IQNIDCardInfo last;
    EXPECT_EQ(service_->GetCardInfo(last), qn::QN_OK);
    EXPECT_EQ(last.BirthDate, QDate(1985, 3, 7));

    // A wrong check character fails with QN_FAIL. The message reaches GetLastError, and the last
    // result is left unchanged.
    EXPECT_EQ(service_->DecodeIdNumber(QStringLiteral("320102198503071025"), 0, info), qn::QN_FAIL);
    QString error;
    service_->GetLastError(error);
    EXPECT_TRUE(error.contains(QStringLiteral("校验位错误")));
    // A failed decode leaves the last good result.
    service_->GetCardInfo(last);
    EXPECT_EQ(last.IdNumber, QStringLiteral("320102198503071230"));
}

TEST_F(IdCardServiceTest, DecodingTheNumberOfTheCardJustReadKeepsTheCard) {
    ASSERT_EQ(service_->Open(QStringLiteral("Default")), qn::QN_OK);
    IQNIDCardInfo placed;
    placed.Name = QStringLiteral("马静");
    placed.IdNumber = QStringLiteral("440304199206152347");
    placed.Nation = QStringLiteral("回");
    service_->QueueCard(placed);
    IQNIDCardInfo card;
    ASSERT_EQ(service_->Read(-1, card), qn::QN_OK);
    IQNIDCardInfo info;
    // When the decoded number matches the card just read, the result keeps that card's name and
    // nation instead of holding only the fields derived from the number.
    ASSERT_EQ(service_->DecodeIdNumber(QStringLiteral("440304199206152347"), 0, info), qn::QN_OK);
    EXPECT_EQ(info.Name, QStringLiteral("马静"));
    EXPECT_EQ(info.Nation, QStringLiteral("回"));
}

TEST(IdCardTestFile, LoadsCardsAndListsTheFaultyOnes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("idcards.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first card is complete. The second carries a number whose check character is wrong, so
    // it should be left out and reported.
    file.write(R"({"cards": [
        {"name": "林晓雯", "idNumber": "32010219850307102X", "nation": "汉", "address": "南京市玄武区示范路12号",
         "authority": "南京市公安局玄武分局", "validFrom": "2016-03-07", "validTo": "长期"},
        {"name": "错号码", "idNumber": "320102198503071025"}
    ]})");
    file.close();

    // LoadTestCards decodes each card against kToday, keeps the good ones, and adds one problem
    // line per rejected card, naming the card by its position.
    const qnhost::TestCardFile cards = qnhost::LoadTestCards(path, kToday);
    EXPECT_TRUE(cards.exists);
    ASSERT_EQ(cards.cards.size(), 1);
    const IQNIDCardInfo& c = cards.cards.first();
    EXPECT_EQ(c.Name, QStringLiteral("林晓雯"));
    EXPECT_EQ(c.Sex, 2);
    EXPECT_EQ(c.Age, 39);
    EXPECT_EQ(c.Authority, QStringLiteral("南京市公安局玄武分局"));
    EXPECT_EQ(c.ValidFrom, QDate(2016, 3, 7));
    // The non-date word in validTo loads as 9999-12-31.
    EXPECT_EQ(c.ValidTo, QDate(9999, 12, 31));
    ASSERT_EQ(cards.problems.size(), 1);
    EXPECT_TRUE(cards.problems.first().contains(QStringLiteral("第2张卡")));

    // A missing file is reported through exists = false rather than by an exception.
    EXPECT_FALSE(qnhost::LoadTestCards(dir.filePath(QStringLiteral("none.json")), kToday).exists);
}

TEST(IdCardTestFile, MemberCardsKeepTheirBalanceAsWrittenAndNeedAPatient) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("idcards.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The member entries exercise the balance kept as text, mixed value types, a zero patientId
    // and an entry without a card number.
    file.write(R"({"cards": [], "memberCards": [
        {"cardNo": "HY1", "name": "陈志明", "patientId": 2, "balance": "0.10",
         "values": {"ACF01": "2", "SAA09": 1, "ABC02": "公费"}},
        {"cardNo": "HY2", "patientId": 0},
        {"patientId": 3}
    ]})");
    file.close();
    const qnhost::TestCardFile cards = qnhost::LoadTestCards(path, kToday);
    ASSERT_EQ(cards.memberCards.size(), 1);
    const IQNIDCardInfo& c = cards.memberCards.first();
    EXPECT_EQ(c.CardNo, QStringLiteral("HY1"));
    EXPECT_EQ(c.PatientId, 2);
    EXPECT_EQ(c.Balance, QStringLiteral("0.10"));
    // The number 1 in the JSON values comes back as the string "1", so every value is stored as
    // text.
    EXPECT_EQ(c.Values.value(QStringLiteral("SAA09")), QStringLiteral("1"));
    EXPECT_EQ(c.Values.value(QStringLiteral("ABC02")), QStringLiteral("公费"));
    // The second and third member entries are rejected, one problem each, and the first problem
    // names the second member card.
    ASSERT_EQ(cards.problems.size(), 2);
    EXPECT_TRUE(cards.problems.first().contains(QStringLiteral("第2张会员卡")));
}

TEST(IdCardTestFile, TheExampleFileHoldsOnlyGoodCards) {
    // The path is resolved from this source file's directory, so the test depends on the example
    // file staying at that place in the source tree.
    const qnhost::TestCardFile cards = qnhost::LoadTestCards(
        QFileInfo(QStringLiteral(__FILE__))
            .dir()
            .filePath(QStringLiteral("../../host/services/devices/idcards.example.json")),
        kToday);
    EXPECT_TRUE(cards.exists);
    // Fixed counts of 4 identity cards and 2 member cards, so adding or removing a card in the
    // example file must be matched here.
    EXPECT_EQ(cards.cards.size(), 4);
    EXPECT_EQ(cards.memberCards.size(), 2);
    EXPECT_TRUE(cards.problems.isEmpty()) << cards.problems.join(QLatin1Char('\n')).toStdString();
}

TEST(IdCardTestFile, TheFileNamedInTheConfigurationWins) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("quinel.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Devices]\nIDCardFile=/srv/cards/test.json\n");
    file.close();
    // A path set in the configuration under [Devices] IDCardFile is returned as written.
    EXPECT_EQ(qnhost::TestCardFilePath(ini), QStringLiteral("/srv/cards/test.json"));
    // With no configuration file, the default path still ends in idcards.json.
    EXPECT_TRUE(qnhost::TestCardFilePath(QString()).endsWith(QStringLiteral("/idcards.json")));
}

TEST(FakeIdCard, QueuesCardsAndRecordsCalls) {
    // The fake records each Open and each decode call, so tests can check how the code under test
    // used it.
    QnRef<fakehost::FakeIDCard> fake(new fakehost::FakeIDCard);
    EXPECT_EQ(fake->Open(QStringLiteral("Default")), qn::QN_OK);
    // The Card helper builds a card from a name and a number; the age of 39 checked after the Read
    // shows the number is decoded against the same date as kToday.
    fake->Cards.enqueue(fake->Card(QStringLiteral("林晓雯"), QStringLiteral("32010219850307102X")));
    IQNIDCardInfo card;
    ASSERT_EQ(fake->Read(-1, card), qn::QN_OK);
    EXPECT_EQ(card.Age, 39);
    EXPECT_EQ(fake->Read(-1, card), qn::QN_FALSE);
    IQNIDCardInfo info;
    // The impossible date makes the decode fail, yet the call is still recorded, so Decoded holds
    // one entry.
    EXPECT_EQ(fake->DecodeIdNumber(QStringLiteral("110105199902300015"), 0, info), qn::QN_FAIL);
    EXPECT_EQ(fake->Opened, QStringList{QStringLiteral("Default")});
    EXPECT_EQ(fake->Decoded.size(), 1);
}

} // namespace
