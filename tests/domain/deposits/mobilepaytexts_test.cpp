// The texts of the network payments: the order number, amounts as text and in fen, the requests of
// the four clients and of the payment commands (golden files), the command id of a method, the
// refund request's encoding and signature, and secrets masked in what is logged.
#include "host/services/devices/netpaygateway.h"
#include "host/services/devices/wechatrefundserver.h"
#include "package/features/deposits/mobilepaytexts.h"
#include "tests/support/golden.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using mobilepay::Fen;

// Unwraps the optional with value(), so a text that Parse refuses throws std::bad_optional_access
// and fails the test instead of turning into some default amount.
qn::Money M(const char* text) {
    return qn::Money::Parse(QString::fromLatin1(text)).value();
}

// The expected text is "No", then the stay number, then the time to the second as fourteen digits
// with no separators.
TEST(MobilePayTexts, TheOrderNumberIsTheStayAndTheWorkstationsSecond) {
    const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7));
    EXPECT_EQ(mobilepay::MakeTradeNo(1207, at), QStringLiteral("No120720260304090507"));
    // With stay 1 the pattern wants exactly fourteen digits after "No1", so the time part keeps a
    // fixed width whatever the current time is.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^No1\\d{14}$"))
                    .match(mobilepay::MakeTradeNo(1, QDateTime::currentDateTime()))
                    .hasMatch());
}

TEST(MobilePayTexts, AmountsAreShortestDecimalsAndExactFen) {
    struct Case {
        const char* amount;
        const char* text;
        // Compared through value_or(-1), so -1 stands for an empty optional from Fen, and no real
        // case may expect -1 fen.
        qint64 fen; // -1: not a whole number of fen
    } cases[] = {
        {"12.34", "12.34", 1234}, {"12.3400", "12.34", 1234}, {"100", "100", 10000},
        {"0.01", "0.01", 1},      {"0.0001", "0.0001", -1},   {"1234567.5", "1234567.5", 123456750},
        {"12.345", "12.345", -1},
    };
    // AmountText drops trailing zeros ("12.3400" gives "12.34", "100" stays "100") but keeps every
    // significant decimal ("0.0001" stays "0.0001").
    for (const Case& c : cases) {
        EXPECT_EQ(mobilepay::AmountText(M(c.amount)), QString::fromLatin1(c.text)) << c.amount;
        // Fen gives a value only for an exact multiple of 0.01: "12.345" and "0.0001" give nothing
        // rather than a rounded number.
        const std::optional<qint64> fen = Fen(M(c.amount));
        EXPECT_EQ(fen.value_or(-1), c.fen) << c.amount;
    }
}

// The list holds "method,id" pairs split by ";". The last pair whose method matches wins
// ("A,1;B,2;A,3" gives 3). Matching is case-sensitive ("a,7" gives 0 for "A"). Empty entries are
// skipped. A missing method, a pair without a comma, or a non-numeric id all give 0.
TEST(MobilePayTexts, TheCommandIdOfAMethod) {
    struct Case {
        const char* list;
        const char* method;
        int id;
    } cases[] = {
        {"接口支付,5001", "接口支付", 5001},
        {"A,1;B,2;A,3", "A", 3},
        {"A,1;B,2", "B", 2},
        {"A,x", "A", 0},
        {"A", "A", 0},
        {"", "A", 0},
        {"a,7", "A", 0},
        {"A,1;;B,2;", "B", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mobilepay::CommandId(QString::fromUtf8(c.list), QString::fromUtf8(c.method)), c.id)
            << c.list;
}

TEST(MobilePayTexts, RequestsAsTheServicesReceiveThem) {
    const qn::Money amount = M("1234.50");
    // Each client kind gets its own golden file, named after the kind, and all four are built from
    // the same order, stay and amount.
    const char* kinds[] = {"09", "10", "12", "13"};
    for (const char* kind : kinds)
        ExpectGolden(QStringLiteral("mobilepay/pay-%1.txt").arg(QString::fromLatin1(kind)),
                     mobilepay::PayRequest(QString::fromLatin1(kind), 4242,
                                           QStringLiteral("No120720260304090507"), 31, 1207, amount));
    // A pay command has step 1 and no earlier service number.
    ExpectGolden(QStringLiteral("mobilepay/command-pay.txt"),
                 mobilepay::CommandRequest(31, 1207, amount, QStringLiteral("No120720260304090507"), 1,
                                           QString(), QStringLiteral("接口支付"), 0));
    // Unlike the pay command, the refund command carries its own trade number, step 2, the
    // service's transaction number and a last argument of 88.
    ExpectGolden(QStringLiteral("mobilepay/command-refund.txt"),
                 mobilepay::CommandRequest(31, 1207, amount, QStringLiteral("No120720260304091000"), 2,
                                           QStringLiteral("4200000000000001"), QStringLiteral("接口支付"),
                                           88));
}

TEST(MobilePayTexts, RepliesAsTheSimulatedServiceAnswers) {
    qnhost::NetPayGateway gateway;
    for (const QString& service : qnhost::NetPayGateway::Services) {
        // The order is "No7" plus the service name from its tenth character on, so each service's
        // reply is written for a different order.
        const QString order = QStringLiteral("No7") + service.mid(9);
        QString text = mobilepay::PayRequest(QStringLiteral("12"), 0, order, 31, 7, M("88.8"));
        QString error;
        // Run must return 1, or the loop stops at the first failing service. The text is passed as
        // a reference and is then compared as the reply.
        ASSERT_EQ(gateway.Run(service, 1, text, error), 1);
        // The service's own number depends on the order of payments; the keys and the rest do not.
        text.replace(QRegularExpression(QStringLiteral("=(4200|2088)\\d{12}")), QStringLiteral("=<number>"));
        // Only the substituted service number varies between runs, so the rest of the reply text
        // is compared exactly.
        ExpectGolden(QStringLiteral("mobilepay/reply-%1.txt").arg(service), text);
    }
}

TEST(MobilePayTexts, TheRefundQueryIsEncodedAndCarriesNoSecret) {
    // The inputs hold a space, "&", "=", non-ASCII text, "+" and "/", so each reserved character
    // has to be percent-encoded.
    const QString query = mobilepay::RefundQuery(QStringLiteral("wx a&b=c"), QStringLiteral("商户1"),
                                                 QStringLiteral("88"), QStringLiteral("No1&x=2"), 1234, 5000,
                                                 QStringLiteral("77"), QStringLiteral("ab+/"));
    // The keys come in a fixed order. A space becomes %20, "&" %26, "=" %3D, "+" %2B and "/" %2F,
    // and the merchant id is sent as UTF-8 percent escapes.
    EXPECT_EQ(query,
              QStringLiteral("appid=wx%20a%26b%3Dc&mchid=%E5%95%86%E6%88%B71&outRefundNo=88&"
                             "outTradeNo=No1%26x%3D2&refundFee=1234&totalFee=5000&nonStr=77&sign=ab%2B%2F"));
    // The endpoint reads back exactly what was meant.
    const QUrlQuery back(query);
    // Decoding through QUrlQuery gives back the original values, so no "&" or "=" inside a value
    // splits it into extra items.
    EXPECT_EQ(back.queryItemValue(QStringLiteral("appid"), QUrl::FullyDecoded), QStringLiteral("wx a&b=c"));
    EXPECT_EQ(back.queryItemValue(QStringLiteral("outTradeNo"), QUrl::FullyDecoded),
              QStringLiteral("No1&x=2"));
    EXPECT_EQ(back.queryItemValue(QStringLiteral("sign"), QUrl::FullyDecoded), QStringLiteral("ab+/"));
    // Only the sign travels in the query. The key names apiKey and signKey must not appear in it
    // at all.
    EXPECT_FALSE(query.contains(QLatin1String("apiKey")));
    EXPECT_FALSE(query.contains(QLatin1String("signKey")));
}

// RefundSignText joins key, appid, merchant, refund number, trade number, refund fee, total fee
// and nonce with no separators. The expected literal is split only for layout.
TEST(MobilePayTexts, BothEndsSignTheSameText) {
    const QString text = mobilepay::RefundSignText(QStringLiteral("KEY"), QStringLiteral("wx1"),
                                                   QStringLiteral("m1"), QStringLiteral("88"),
                                                   QStringLiteral("No1"), 1234, 5000, QStringLiteral("77"));
    EXPECT_EQ(text, QStringLiteral("KEYwx1m18"
                                   "8No1123450007"
                                   "7"));
    // The server's WeChatRefundSign takes the same fields as text plus "S", and must equal the
    // lowercase MD5 hex of the client's text with "S" appended. This shows both ends hash one and
    // the same string.
    EXPECT_EQ(qnhost::WeChatRefundSign(QStringLiteral("KEY"), QStringLiteral("wx1"), QStringLiteral("m1"),
                                       QStringLiteral("88"), QStringLiteral("No1"), QStringLiteral("1234"),
                                       QStringLiteral("5000"), QStringLiteral("77"), QStringLiteral("S")),
              QString::fromLatin1(
                  QCryptographicHash::hash((text + QStringLiteral("S")).toUtf8(), QCryptographicHash::Md5)
                      .toHex()));
}

// The values of apiKey, signKey and Password become six asterisks, both in "&" query form and in
// CRLF lines. "sign" and other keys are left as they are, so a key is matched as a whole name, not
// by prefix.
TEST(MobilePayTexts, SecretsAreMaskedInWhatIsLogged) {
    struct Case {
        const char* text;
        const char* masked;
    } cases[] = {
        {"http://h/r?apiKey=SECRET&appid=wx&signKey=K2&sign=ab",
         "http://h/r?apiKey=******&appid=wx&signKey=******&sign=ab"},
        {"A=1\r\nPassword=abc\r\nB=2", "A=1\r\nPassword=******\r\nB=2"},
        {"appid=wx&mchid=1", "appid=wx&mchid=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mobilepay::Redacted(QString::fromLatin1(c.text)), QString::fromLatin1(c.masked));
}

} // namespace
