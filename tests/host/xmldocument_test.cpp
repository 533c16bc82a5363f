// Host XML documents: path selection, creating paths, loading, text and typed attribute values.
#include "host/services/xml/xmldocument.h"
#include "host/services/xml/xmlnode.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// VAA has two Ie and a Name. Parameters interleaves Item, Row, Item, so the order of a union shows
// whether it follows the path or the document. data has one child with text and one with an
// attribute.
const char* const Sample = "<Root>"
                           "<VAA><Ie>1</Ie><Ie>2</Ie><Name>张三</Name></VAA>"
                           "<Parameters><Item a=\"1\"/><Row a=\"r\"/><Item a=\"2\"/></Parameters>"
                           "<interface><data><x>9</x><y a=\"y\"/></data></interface>"
                           "</Root>";

// LoadXml reports parse success through ok, not through its return value.
QnRef<IQNXMLDocument> Load(const QString& xml) {
    QnRef<IQNXMLDocument> doc = qnhost::XmlDocument::Create();
    bool ok = false;
    doc->LoadXml(xml, ok);
    EXPECT_TRUE(ok) << xml.toStdString();
    return doc;
}

// "Name=text" or "Name@a" for every node: enough to tell which elements came back, in order.
QString Describe(const QList<QnRef<IQNXMLNode>>& nodes) {
    QStringList parts;
    for (const auto& n : nodes) {
        QString name, text, a;
        n->GetName(name);
        n->GetText(text);
        n->GetAttribute(QStringLiteral("a"), a);
        parts << (a.isEmpty() ? name + u'=' + text : name + u'@' + a);
    }
    return parts.join(u',');
}

QString XmlOf(const QnRef<IQNXMLDocument>& doc) {
    QString xml;
    doc->GetXml(xml);
    return xml;
}

// A path and the Describe output expected for it; an empty expectation means nothing is selected.
struct PathCase {
    const char* path;
    const char* expected;
};

class HostXmlAbsolutePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(HostXmlAbsolutePath, SelectsFromTheRoot) {
    const auto doc = Load(QString::fromUtf8(Sample));
    QList<QnRef<IQNXMLNode>> nodes;
    ASSERT_EQ(doc->SelectNodes(QString::fromUtf8(GetParam().path), nodes), qn::QN_OK);
    EXPECT_EQ(Describe(nodes), QString::fromUtf8(GetParam().expected)) << GetParam().path;
}

// Blanks around steps are trimmed. Names are case-sensitive. * matches any element, the root
// included. Alternatives within a step, or a second full path after |, return their matches in
// document order, each once. An empty step or an empty path selects nothing. Without a leading
// slash, a path from the document may start at the root or below it.
INSTANTIATE_TEST_SUITE_P(
    Paths, HostXmlAbsolutePath,
    ::testing::Values(PathCase{"/Root/VAA/Ie", "Ie=1,Ie=2"}, PathCase{"/Root/VAA/Ie ", "Ie=1,Ie=2"},
                      PathCase{" /Root/ VAA /Name", "Name=张三"}, PathCase{"/Root/vaa/Ie", ""},
                      PathCase{"/Other/VAA", ""}, PathCase{"/*/VAA/Name", "Name=张三"},
                      PathCase{"/Root/*/Item", "Item@1,Item@2"},
                      PathCase{"/Root/interface/data/*", "x=9,y@y"},
                      PathCase{"/Root/Parameters/Row|Item", "Item@1,Row@r,Item@2"},
                      PathCase{"/Root/VAA/Missing|Name", "Name=张三"},
                      PathCase{"/Root/Parameters/Row|/Root/VAA/Name", "Name=张三,Row@r"},
                      PathCase{"/Root/VAA/Ie|Ie", "Ie=1,Ie=2"}, PathCase{"/Root//Ie", ""}, PathCase{"", ""},
                      PathCase{"VAA/Name", "Name=张三"}, PathCase{"Root/VAA/Name", "Name=张三"}));

class HostXmlRelativePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(HostXmlRelativePath, SelectsFromTheNode) {
    const auto doc = Load(QString::fromUtf8(Sample));
    QnRef<IQNXMLNode> root;
    ASSERT_EQ(doc->DocumentElement(root), qn::QN_OK);
    QList<QnRef<IQNXMLNode>> nodes;
    ASSERT_EQ(root->SelectNodes(QString::fromUtf8(GetParam().path), nodes), qn::QN_OK);
    EXPECT_EQ(Describe(nodes), QString::fromUtf8(GetParam().expected)) << GetParam().path;
}

// * gives the root's children, with all their descendant text. Alternatives apply to the last
// step. A leading slash makes the path absolute even from a node. Root/VAA looks for a child
// called Root, so it finds nothing.
INSTANTIATE_TEST_SUITE_P(Paths, HostXmlRelativePath,
                         ::testing::Values(PathCase{"Parameters/Item", "Item@1,Item@2"},
                                           PathCase{"Parameters/Item ", "Item@1,Item@2"},
                                           PathCase{"interface/data/*", "x=9,y@y"},
                                           PathCase{"*", "VAA=12张三,Parameters=,interface=9"},
                                           PathCase{"VAA/Name|Ie", "Ie=1,Ie=2,Name=张三"},
                                           PathCase{"VAA|Parameters/Row", "VAA=12张三,Row@r"},
                                           PathCase{"/Root/VAA/Name", "Name=张三"},
                                           PathCase{"Root/VAA", ""}));

// From VAA, * sees only VAA's own children. Item exists elsewhere but not below VAA.
TEST(HostXmlDocument, RelativePathsFromAChildStayBelowIt) {
    const auto doc = Load(QString::fromUtf8(Sample));
    QnRef<IQNXMLNode> vaa;
    ASSERT_EQ(doc->SelectNode(QStringLiteral("/Root/VAA"), vaa), qn::QN_OK);
    QList<QnRef<IQNXMLNode>> nodes;
    vaa->SelectNodes(QStringLiteral("*"), nodes);
    EXPECT_EQ(Describe(nodes), QStringLiteral("Ie=1,Ie=2,Name=张三"));
    vaa->SelectNodes(QStringLiteral("Item"), nodes);
    // The list reused from the first call comes back empty, so results replace its contents rather
    // than being appended.
    EXPECT_TRUE(nodes.isEmpty());
}

// Row is listed first, but Item@1 comes first in the document and is the answer.
TEST(HostXmlDocument, SelectNodeAnswersTheFirstMatchInDocumentOrder) {
    const auto doc = Load(QString::fromUtf8(Sample));
    QnRef<IQNXMLNode> node;
    ASSERT_EQ(doc->SelectNode(QStringLiteral("/Root/Parameters/Row|Item"), node), qn::QN_OK);
    EXPECT_EQ(Describe({node}), QStringLiteral("Item@1"));
    // No match returns QN_FALSE and leaves the output reference empty.
    EXPECT_EQ(doc->SelectNode(QStringLiteral("/Root/Nothing"), node), qn::QN_FALSE);
    EXPECT_FALSE(node);
}

// On an empty document, ForceNode creates the root and every missing step; the trailing blank is
// trimmed.
TEST(HostXmlDocument, ForceNodeCreatesTheMissingElements) {
    QnRef<IQNXMLDocument> doc = qnhost::XmlDocument::Create();
    QnRef<IQNXMLNode> node;
    ASSERT_EQ(doc->ForceNode(QStringLiteral("/Root/VAA/Ie "), node), qn::QN_OK);
    node->SetText(QStringLiteral("7"));
    EXPECT_EQ(XmlOf(doc), QStringLiteral("<Root><VAA><Ie>7</Ie></VAA></Root>"));

    // An existing element is reused. New ones are appended after their existing siblings, and
    // empty elements are written self-closed.
    ASSERT_EQ(doc->ForceNode(QStringLiteral("/Root/VAA/Ie"), node), qn::QN_OK);
    QString text;
    node->GetText(text);
    EXPECT_EQ(text, QStringLiteral("7")) << "an existing element is found, not added again";
    ASSERT_EQ(doc->ForceNode(QStringLiteral("/Root/VAA/Name"), node), qn::QN_OK);
    ASSERT_EQ(doc->ForceNode(QStringLiteral("/Root/Other"), node), qn::QN_OK);
    EXPECT_EQ(XmlOf(doc), QStringLiteral("<Root><VAA><Ie>7</Ie><Name/></VAA><Other/></Root>"));
}

// The paths a different root, a wildcard, alternatives, an empty step and an empty path all fail
// the same way. The node stays empty, an error is set, and the document is left unchanged.
TEST(HostXmlDocument, ForceNodeRefusesWhatItCannotCreate) {
    const auto doc = Load(QStringLiteral("<Root/>"));
    for (const char* path : {"/Other/A", "/Root/*", "/Root/A|B", "/Root//A", ""}) {
        QnRef<IQNXMLNode> node;
        EXPECT_EQ(doc->ForceNode(QString::fromUtf8(path), node), qn::QN_FAIL) << path;
        EXPECT_FALSE(node);
        QString error;
        doc->GetLastError(error);
        EXPECT_FALSE(error.isEmpty()) << path;
    }
    EXPECT_EQ(XmlOf(doc), QStringLiteral("<Root/>"));
}

TEST(HostXmlDocument, LoadErrorTellsLineColumnAndKeepsTheContent) {
    const auto doc = Load(QStringLiteral("<Root><A/></Root>"));
    bool ok = true;
    ASSERT_EQ(doc->LoadXml(QStringLiteral("<Root>\n  <A></B>\n</Root>"), ok), qn::QN_OK);
    EXPECT_FALSE(ok);
    QString error;
    doc->GetLastError(error);
    EXPECT_TRUE(error.contains(QStringLiteral("第2行"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("列"))) << error.toStdString();
    EXPECT_EQ(XmlOf(doc), QStringLiteral("<Root><A/></Root>"));
}

// Whitespace between elements is dropped and entities stay escaped. A loaded declaration is kept,
// written with single quotes and a newline before the root.
TEST(HostXmlDocument, TextIsCompactAndKeepsOnlyALoadedDeclaration) {
    const auto plain = Load(QStringLiteral("<Root>\n  <A x=\"1&amp;2\">t</A>\n  <B/>\n</Root>"));
    EXPECT_EQ(XmlOf(plain), QStringLiteral("<Root><A x=\"1&amp;2\">t</A><B/></Root>"));
    const auto declared = Load(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root/>"));
    EXPECT_EQ(XmlOf(declared), QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\n<Root/>"));
}

// AddChild with no parent on an empty document creates a root. NewRoot then replaces it, since
// First does not appear in the final text. After that, no parent means the root, a node can add
// its own child, and a blank name fails.
TEST(HostXmlDocument, BuildingByNewRootAndAddChild) {
    QnRef<IQNXMLDocument> doc = qnhost::XmlDocument::Create();
    QnRef<IQNXMLNode> root, child, grandchild;
    ASSERT_EQ(doc->AddChild(nullptr, QStringLiteral("First"), root), qn::QN_OK)
        << "an empty document gets a root";
    ASSERT_EQ(doc->NewRoot(QStringLiteral("Root"), root), qn::QN_OK);
    ASSERT_EQ(doc->AddChild(nullptr, QStringLiteral("A"), child), qn::QN_OK);
    ASSERT_EQ(doc->AddChild(child.get(), QStringLiteral("B"), grandchild), qn::QN_OK);
    ASSERT_EQ(grandchild->AddChild(QStringLiteral("C"), child), qn::QN_OK);
    EXPECT_EQ(doc->AddChild(nullptr, QStringLiteral(" "), child), qn::QN_FAIL);
    EXPECT_EQ(XmlOf(doc), QStringLiteral("<Root><A><B><C/></B></A></Root>"));

    QList<QnRef<IQNXMLNode>> children;
    // Only A is a direct child of the root; GetXml on a node gives its whole subtree.
    root->ChildNodes(children);
    ASSERT_EQ(children.size(), 1);
    QString markup;
    children[0]->GetXml(markup);
    EXPECT_EQ(markup, QStringLiteral("<A><B><C/></B></A>"));
}

// The node keeps its tree alive after the last document reference is gone; an absolute path still
// reaches the root from it.
TEST(HostXmlDocument, NodesOutliveTheirDocumentObject) {
    QnRef<IQNXMLNode> node;
    {
        const auto doc = Load(QStringLiteral("<Root><A>x</A></Root>"));
        doc->SelectNode(QStringLiteral("/Root/A"), node);
    }
    ASSERT_TRUE(node);
    node->SetAttribute(QStringLiteral("k"), QStringLiteral("v"));
    QString markup;
    node->GetXml(markup);
    EXPECT_EQ(markup, QStringLiteral("<A k=\"v\">x</A>"));
    QnRef<IQNXMLNode> root;
    EXPECT_EQ(node->SelectNode(QStringLiteral("/Root"), root), qn::QN_OK)
        << "absolute paths work from any node";
}

TEST(HostXmlDocument, MissingAttributeReadsEmpty) {
    const auto doc = Load(QStringLiteral("<Root a=\"1\"/>"));
    QnRef<IQNXMLNode> root;
    doc->DocumentElement(root);
    // The out value starts non-empty, so the test can see a missing attribute clear it.
    QString value = QStringLiteral("stale");
    EXPECT_EQ(root->GetAttribute(QStringLiteral("b"), value), qn::QN_FALSE);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(root->GetAttribute(QStringLiteral("a"), value), qn::QN_OK);
    EXPECT_EQ(value, QStringLiteral("1"));
}

// The file is compared byte for byte: no declaration, byte order mark or whitespace is added.
TEST(HostXmlDocument, SaveToFileWritesUtf8) {
    QTemporaryDir dir;
    const auto doc = Load(QStringLiteral("<Root><Name>张三</Name></Root>"));
    bool ok = false;
    const QString file = dir.filePath(QStringLiteral("out.xml"));
    ASSERT_EQ(doc->SaveToFile(file, ok), qn::QN_OK);
    ASSERT_TRUE(ok);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<Root><Name>\xe5\xbc\xa0\xe4\xb8\x89</Name></Root>"));
    // A folder that does not exist still gives QN_OK, but ok comes back false.
    EXPECT_EQ(doc->SaveToFile(dir.filePath(QStringLiteral("no/such/folder/out.xml")), ok), qn::QN_OK);
    EXPECT_FALSE(ok);
}

// The name labels the test instance. ok is the expected result. text is the attribute's value
// after the call.
struct ValueCase {
    const char* name;
    QVariant value;
    bool ok;
    const char* text;
};

class HostXmlAttributeValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(HostXmlAttributeValue, WritesTheTextForm) {
    const auto doc = Load(QStringLiteral("<Root v=\"old\"/>"));
    QnRef<IQNXMLNode> root;
    doc->DocumentElement(root);
    // ok starts as the opposite of the expected result, so the check proves the call set it.
    bool ok = !GetParam().ok;
    ASSERT_EQ(root->SetAttributeValue(QStringLiteral("v"), GetParam().value, ok), qn::QN_OK);
    EXPECT_EQ(ok, GetParam().ok);
    QString text, error;
    root->GetAttribute(QStringLiteral("v"), text);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().text));
    root->GetLastError(error);
    // A failure leaves an error message and the old value; a success leaves no error.
    EXPECT_EQ(error.isEmpty(), GetParam().ok);
}

// Date-times use a colon before the three millisecond digits. Booleans become 1 and 0.
// 9007199254740993 is 2^53+1, which a double cannot hold, so it must be written from the integer.
// 0.1 is written in its shortest form. A string is stored unescaped. An invalid value or a null
// string writes an empty value. Infinity and a list are refused, and the value stays "old".
INSTANTIATE_TEST_SUITE_P(
    Values, HostXmlAttributeValue,
    ::testing::Values(ValueCase{"DateTime", QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10, 7)), true,
                                "2024-03-05 08:09:10:007"},
                      ValueCase{"Date", QDate(2024, 12, 31), true, "2024-12-31"},
                      ValueCase{"Time", QTime(23, 59, 58, 120), true, "23:59:58:120"},
                      ValueCase{"True", true, true, "1"}, ValueCase{"False", false, true, "0"},
                      ValueCase{"Int", -42, true, "-42"},
                      ValueCase{"LongLong", qint64(9007199254740993), true, "9007199254740993"},
                      ValueCase{"Double", 12.5, true, "12.5"}, ValueCase{"Tenth", 0.1, true, "0.1"},
                      ValueCase{"String", QStringLiteral("张三 & <x>"), true, "张三 & <x>"},
                      ValueCase{"Invalid", QVariant(), true, ""},
                      ValueCase{"NullString", QVariant(QMetaType(QMetaType::QString)), true, ""},
                      ValueCase{"Infinite", std::numeric_limits<double>::infinity(), false, "old"},
                      ValueCase{"List", QStringList{QStringLiteral("a")}, false, "old"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
