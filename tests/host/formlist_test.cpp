// Reading the package's function and window lists.
#include "host/services/application/formlist.h"

#include <gtest/gtest.h>

namespace {

// Checks that the attributes Ver and Cmd become version and command, and that each Item element
// becomes one item in document order while other elements such as Other are skipped. An item's
// text, with its surrounding spaces trimmed, becomes its description.
TEST(HostFormList, FunctionListWithDescriptions) {
    const auto list = qnhost::ParseFormList(
        QStringLiteral("<FormList Ver=\"2.8\" Cmd=\"-1\"><Item ID=\"301\" FormClass=\"TFrmA\" "
                       "Caption=\"病人入院管理\"> 入院 </Item>"
                       "<Other/><Item ID=\"30501\" FormClass=\"TFrmB\" Caption=\"登记\"/></FormList>"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->version, QStringLiteral("2.8"));
    EXPECT_EQ(list->command, QStringLiteral("-1"));
    ASSERT_EQ(list->items.size(), 2);
    EXPECT_EQ(list->items[0].id, 301);
    EXPECT_EQ(list->items[0].formClass, QStringLiteral("TFrmA"));
    EXPECT_EQ(list->items[0].caption, QStringLiteral("病人入院管理"));
    EXPECT_EQ(list->items[0].description, QStringLiteral("入院"));
    EXPECT_EQ(list->items[1].id, 30501);
    // The second Item is self-closing, so it has no text and its description stays empty.
    EXPECT_TRUE(list->items[1].description.isEmpty());
}

// Visible reads "1" and "True" as true and "0" and "False" as false. Handle parses decimal and
// 0x-prefixed hex, so 0x10 gives 16, and a missing or unparsable handle gives 0.
TEST(HostFormList, WindowListWithVisibilityAndHandles) {
    const auto list = qnhost::ParseFormList(
        QStringLiteral("<FormList Cmd=\"-3\"><Item ID=\"1\" Visible=\"1\" Handle=\"4194307\"/>"
                       "<Item ID=\"2\" Visible=\"0\" Handle=\"0x10\"/><Item ID=\"3\" Visible=\"True\"/>"
                       "<Item ID=\"4\" Visible=\"False\" Handle=\"x\"/></FormList>"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items.size(), 4);
    const bool visible[] = {true, false, true, false};
    const quintptr handles[] = {4194307, 16, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->items[i].visible, visible[i]) << i;
        EXPECT_EQ(list->items[i].handle, handles[i]) << i;
    }
}

// The empty text, an unclosed FormList and a document whose root is not FormList all give no list,
// and each sets a non-empty error.
TEST(HostFormList, RejectsOtherTexts) {
    for (const char* text : {"", "<FormList>", "<Functions/>"}) {
        QString error;
        EXPECT_FALSE(qnhost::ParseFormList(QString::fromUtf8(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

} // namespace
