// Picking through the host's look-up window: options, lists, the SQL configuration and the
// picked row's fields.

#include "package/ui/datapicker.h"
#include "package/ui/msgboxanswers.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/packagefixture.h"

#include <QLineEdit>

namespace {

// The fake picker is registered as the "IQNDataPicker" provider before CreatePackage, so the
// package finds it when it is created.
class DataPickerTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        CreatePackage();
    }
    QnRef<fakehost::FakeDataPicker> picker;
    QLineEdit editor;
};

TEST_F(DataPickerTest, PickSendsListsAndOptionsAndReadsThePickedRow) {
    // The fake hands this row back on the next pick, which is why Pick returns true and
    // PickedField can read from it.
    picker->QueuePick({{"ABU02", QStringLiteral("广东省")}, {"ABU09", QStringLiteral("440000")}});
    editor.setStyleSheet(QStringLiteral("color: black"));
    // The arguments are, in order, the editor, picker 598, search text "gd", options 0x180001, the
    // text sent as option 8, then lists A and B.
    EXPECT_TRUE(DataPicker().Pick(&editor, 598, QStringLiteral("gd"), 0x180001, QStringLiteral("CAM04"),
                                  {QStringLiteral("gd")}, {QStringLiteral("'%gd%'"), 1}));
    ASSERT_EQ(picker->Requests.size(), 1);
    const fakehost::PickRequest& r = picker->Requests[0];
    EXPECT_EQ(r.PickerNo, 598);
    EXPECT_EQ(r.Options, 0x180001);
    EXPECT_EQ(r.SearchText, "gd");
    EXPECT_EQ(r.OptionTexts.value(8), "CAM04");
    EXPECT_EQ(r.OptionTexts.value(7), "1");
    EXPECT_FALSE(r.OptionTexts.contains(6)); // only with options 2
    EXPECT_EQ(r.ListA, QVariantList{QStringLiteral("gd")});
    EXPECT_EQ(r.ListB, (QVariantList{QStringLiteral("'%gd%'"), 1}));
    EXPECT_EQ(editor.styleSheet(), QStringLiteral("color: black")); // the border is given back
    QString value;
    DataPicker().PickedField(QStringLiteral("ABU02"))->GetAsWideString(value);
    EXPECT_EQ(value, QStringLiteral("广东省"));
    // A name not in the picked row throws a std::exception whose message names the field.
    try {
        DataPicker().PickedField(QStringLiteral("BCE03"));
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("字段名[BCE03]不存在."));
    }
}

TEST_F(DataPickerTest, OptionsTwoSendsTheInitialValueEmptyWhenNull) {
    // With nothing queued, Pick returns false; options 2 adds option text 6, and a null initial
    // value goes as an empty string.
    EXPECT_FALSE(DataPicker().Pick(nullptr, 207, QString(), 2, QString(), {}, {}, QVariant()));
    ASSERT_EQ(picker->Requests.size(), 1);
    EXPECT_TRUE(picker->Requests[0].OptionTexts.contains(6));
    EXPECT_EQ(picker->Requests[0].OptionTexts.value(6), QString());
}

TEST_F(DataPickerTest, PickBySqlSendsItsConfiguration) {
    // PickBySql sends options 1 and the whole configuration as option text 2, with the SQL's
    // quotes and less-than sign escaped as &quot; and &lt;.
    DataPicker().PickBySql(&editor, 0, QStringLiteral("select BCE03 as \"姓名\" from BCE1 where BCE01 < 5"),
                           QStringLiteral("张"));
    ASSERT_EQ(picker->Requests.size(), 1);
    EXPECT_EQ(picker->Requests[0].Options, 1);
    EXPECT_EQ(
        picker->Requests[0].OptionTexts.value(2),
        QStringLiteral("<Configs><Win SZ=\"1\"/><Grid Head=\"1\" RecNo=\"1\" AWS=\"1\"><Sql>select BCE03 as "
                       "&quot;姓名&quot; from BCE1 where BCE01 &lt; 5</Sql></Grid></Configs>"));
    // The next pick starts afresh.
    DataPicker().PickSimple(&editor, 207, QString(), 1);
    EXPECT_EQ(picker->Requests[1].OptionTexts.value(2), QString());
}

// No picker is registered here, so the package starts without the service.
class NoPickerTest : public PackageFixture {};

TEST_F(NoPickerTest, MissingServiceTellsTheUserOnceAndAbortsSilently) {
    CreatePackage();
    // One answer is queued for the expected message box; Pending being false afterwards shows the
    // box took it, and the log holds exactly one dialog.
    TMsgBoxAnswers::QueueResult(1);
    EXPECT_THROW(DataPicker().PickSimple(nullptr, 207, QString(), 1), EQnSilentAbort);
    EXPECT_FALSE(TMsgBoxAnswers::Pending());
    const auto shown = state.LogOf(QStringLiteral("对话框"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].Detail.contains(QStringLiteral("公共检索窗口启动失败.")))
        << shown[0].Detail.toStdString();
}

} // namespace
