// Rows of a table written as record XML, and the operator block.

#include "package/data/memtable.h"
#include "package/data/recordxml.h"
#include "tests/support/gatewayfixture.h"

#include <QDomDocument>

namespace {

class RecordXmlTest : public GatewayFixture {
protected:
    void SetUp() override {
        GatewayFixture::SetUp();
        // The login time has no milliseconds; the OperInfo attribute is expected in that same
        // form.
        state.User = {7,
                      QDateTime(QDate(2024, 5, 6), QTime(8, 30, 5)),
                      QStringLiteral("u7"),
                      QStringLiteral("王芳"),
                      {}};
        state.UserValues = {
            {"EmpId", "21"},     {"EmpNo", "0201"},      {"EmpName", QStringLiteral("王芳")},
            {"DeptId", "3"},     {"DeptNo", "0003"},     {"DeptName", QStringLiteral("收费处")},
            {"ProxyLogin", "0"}, {"ProxyEmpNo", "0101"}, {"ProxyEmpName", QStringLiteral("张敏")}};
        // The host is attached after the user state is filled in, and before the document is
        // created through it.
        AttachHost();
        doc = QnApplication().NewXmlDocument();
        table.AddField(QStringLiteral("VAA01"), ftInteger);
        table.AddField(QStringLiteral("VAA12"), ftDateTime);
        table.AddField(QStringLiteral("VAA05"), ftString, 20);
        table.Open();
    }
    QDomElement Root() {
        QString xml;
        doc->GetXml(xml);
        QDomDocument dom;
        EXPECT_TRUE(dom.setContent(xml));
        return dom.documentElement();
    }

    TMemTable table;
    QnRef<IQNXMLDocument> doc;
};

TEST_F(RecordXmlTest, WorkedExampleWithOperator) {
    // Record 1 has a null name and record 2 a null date-time; null fields are left out of the XML.
    table.AppendRecord({123, QDateTime(QDate(2018, 11, 7), QTime(10, 30)), QVariant()});
    table.AppendRecord({124, QVariant(), QStringLiteral("A")});
    table.First();
    table.Next();
    // The path creates the Root and VAA1 elements. Each row becomes one child element with the
    // given tag, numbered by a RecordID attribute that counts from 1.
    DataSetToXml(table, *doc, QStringLiteral("/Root/VAA1"), QStringLiteral("Ie"));
    EXPECT_EQ(table.RecNo(), 2); // back where it was
    // The operator block is added under the root after VAA1, as its next sibling.
    AddOperInfo(*doc);

    const QDomElement root = Root();
    const QDomElement group = root.firstChildElement();
    ASSERT_EQ(group.tagName(), "VAA1");
    EXPECT_EQ(group.nextSiblingElement().tagName(), "OperInfo");
    const QDomElement first = group.firstChildElement(QStringLiteral("Ie"));
    EXPECT_EQ(first.attribute("RecordID"), "1");
    EXPECT_EQ(first.attribute("VAA01"), "123");
    // Date-times are written with milliseconds after a colon, unlike the login time in OperInfo.
    EXPECT_EQ(first.attribute("VAA12"), "2018-11-07 10:30:00:000");
    EXPECT_FALSE(first.hasAttribute("VAA05"));
    const QDomElement second = first.nextSiblingElement();
    EXPECT_EQ(second.attribute("RecordID"), "2");
    EXPECT_EQ(second.attribute("VAA05"), "A");
    EXPECT_FALSE(second.hasAttribute("VAA12"));

    const QDomElement oper = group.nextSiblingElement();
    EXPECT_EQ(oper.attribute("UserId"), "7");
    EXPECT_EQ(oper.attribute("UserLoginDate"), "2024-05-06 08:30:05");
    EXPECT_EQ(oper.attribute("DeptName"), QStringLiteral("收费处"));
    EXPECT_EQ(oper.attribute("FileVer"), QnApplication().FileVersionText(false));
    // ProxyLogin is "0" in this fixture, so no proxy attributes are written.
    EXPECT_FALSE(oper.hasAttribute("ProxyEmpNo"));

    // The text keeps the order the attributes were written in.
    QString xml;
    doc->GetXml(xml);
    EXPECT_TRUE(
        xml.startsWith(QStringLiteral("<Root><VAA1><Ie RecordID=\"1\" VAA01=\"123\" VAA12=\"2018-11-07 "
                                      "10:30:00:000\"/><Ie RecordID=\"2\" VAA01=\"124\" VAA05=\"A\"/></VAA1>"
                                      "<OperInfo UserId=\"7\" UserCode=\"u7\" UserName=\"王芳\" "
                                      "UserLoginDate=\"2024-05-06 08:30:05\" HostName=")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("DeptName=\"收费处\" FileVer=")));
}

TEST_F(RecordXmlTest, ProxyLoginNamesTheRealPerson) {
    // With ProxyLogin set to "1", the proxy employee's number and name are added. NewRoot is
    // called first because the document starts empty.
    state.UserValues["ProxyLogin"] = "1";
    QnRef<IQNXMLNode> root;
    doc->NewRoot(QStringLiteral("Root"), root);
    AddOperInfo(*doc);
    const QDomElement oper = Root().firstChildElement(QStringLiteral("OperInfo"));
    EXPECT_EQ(oper.attribute("ProxyEmpNo"), "0101");
    EXPECT_EQ(oper.attribute("ProxyEmpName"), QStringLiteral("张敏"));
}

TEST_F(RecordXmlTest, OperatorInfoWithoutARootSaysWhy) {
    // The document has no root, so the call must throw. The message must carry detail after the
    // fixed prefix.
    try {
        AddOperInfo(*doc);
        ADD_FAILURE() << "written without a root";
    } catch (const EQnError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("XML节点赋值失败.")));
        EXPECT_GT(e.Message().size(), QStringLiteral("XML节点赋值失败.").size()) << e.Message().toStdString();
    }
}

TEST_F(RecordXmlTest, EmptyClosedAndBlobTables) {
    DataSetToXml(table, *doc, QStringLiteral("/Root/VAA1"), QStringLiteral("Ie"));
    // An open table with no rows still creates its group element, just with no children.
    EXPECT_FALSE(Root().firstChildElement(QStringLiteral("VAA1")).isNull());
    EXPECT_TRUE(Root().firstChildElement(QStringLiteral("VAA1")).firstChildElement().isNull());

    TMemTable closed;
    closed.AddField(QStringLiteral("A"), ftInteger);
    try {
        // A closed source table is refused with a std::exception.
        DataSetToXml(closed, *doc, QStringLiteral("/Root/X"), QStringLiteral("Ie"));
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("源数据集未打开."));
    }

    TMemTable photos;
    photos.AddField(QStringLiteral("VAB02"), ftBlob);
    photos.AddField(QStringLiteral("VBL13"), ftCurrency);
    photos.Open();
    photos.AppendRecord({QByteArray("\x0a\xff", 2), QVariant::fromValue(qn::Money::Parse("12.50").value())});
    DataSetToXml(photos, *doc, QStringLiteral("/Root/VAB1"), QStringLiteral("Item"));
    const QDomElement item = Root().firstChildElement(QStringLiteral("VAB1")).firstChildElement();
    // Blob bytes are written as uppercase hex, two digits per byte. Currency drops trailing zeros,
    // so 12.50 becomes "12.5".
    EXPECT_EQ(item.attribute("VAB02"), "0AFF");
    EXPECT_EQ(item.attribute("VBL13"), "12.5");
}

} // namespace
