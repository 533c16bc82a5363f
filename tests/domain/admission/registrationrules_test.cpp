// The registration window's rules without the window: how it was opened, its field settings and
// the duplicate-patient filter.
#include "package/data/memtable.h"
#include "package/features/admission/duplicatefilter.h"
#include "package/features/admission/fieldsettings.h"
#include "package/features/admission/listkeys.h"
#include "package/features/admission/registrationparams.h"
#include "package/features/admission/sitecheck.h"

#include <gtest/gtest.h>

namespace {

// The host text is split on ';' into visit, a flag, CallType, booking and customer. A visit above
// 0 gives Modify, and 0, empty or unparsable gives Append. The only browse-only case is visit 123
// with flag 0. Booking and customer are read even when the mode is Modify.
TEST(RegistrationParams, HostTextGivesModeCaptionAndIds) {
    struct Case {
        const char* text;
        const char* mode;
        const char* caption;
        bool browse;
        int visit;
        int booking;
        int customer;
    } cases[] = {
        {"123;0;2", "Modify", "病人登记--[浏览]", true, 123, 0, 0},
        {"123;1;2", "Modify", "病人信息修改", false, 123, 0, 0},
        {"0;;3;45;67", "Append", "入院登记--[新增]", false, 0, 45, 67},
        {"88;;3;45;67", "Modify", "病人信息修改", false, 88, 45, 67},
        {";;4", "Append", "入院登记--[新增]", false, 0, 0, 0},
        {"12", "Modify", "病人信息修改", false, 12, 0, 0},         // no CallType: 2
        {"x;y;9;z", "Append", "入院登记--[新增]", false, 0, 0, 0}, // bad numbers 0, CallType 2
        {"", "Append", "入院登记--[新增]", false, 0, 0, 0},        // no visit: nothing to change
        {"0;0;2", "Append", "入院登记--[新增]", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Parses the text, then derives the mode, caption and ids from the parsed values.
        const TRegistrationMode mode = ModeFromHost(ParseRegistrationParams(QString::fromUtf8(c.text)));
        EXPECT_EQ(mode.Mode, QString::fromUtf8(c.mode));
        EXPECT_EQ(mode.Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(mode.BrowseOnly, c.browse);
        EXPECT_EQ(mode.VisitId, c.visit);
        EXPECT_EQ(mode.BookingId, c.booking);
        EXPECT_EQ(mode.CustomerId, c.customer);
    }
}

TEST(RegistrationParams, PackageCaptionsByKind) {
    using K = TRegistrationKind;
    using V = TVisitKind;
    EXPECT_EQ(ModeForPackage("Append", K::Admission, V::Inpatient, 0).Caption,
              QStringLiteral("入院登记--[新增]"));
    EXPECT_EQ(ModeForPackage("Modify", K::Admission, V::Inpatient, 5).Caption,
              QStringLiteral("入院登记--[修改]"));
    EXPECT_EQ(ModeForPackage("Append", K::Booking, V::Inpatient, 0).Caption,
              QStringLiteral("预约登记—-[新增]"));
    EXPECT_EQ(ModeForPackage("Modify", K::Booking, V::Inpatient, 5).Caption,
              QStringLiteral("预约登记--[修改]"));
    EXPECT_EQ(ModeForPackage("Append", K::Admission, V::OutpatientObservation, 0).Caption,
              QStringLiteral("门诊留观登记--[新增]"));
    EXPECT_EQ(ModeForPackage("Modify", K::Admission, V::InpatientObservation, 5).Caption,
              QStringLiteral("住院留观登记--[修改]"));
    // Besides the caption, Modify mode gives its own status text.
    EXPECT_EQ(ModeForPackage("Modify", K::Admission, V::Inpatient, 5).Status, QStringLiteral("修改"));
}

// Missing flags count as "1"; a value is never run together ("0;1" stays two flags).
TEST(FieldSettings, LayoutValuesAreCompletedWithOnes) {
    // Each stored layout, the text CompleteLayout must give, and the three flags ParseLayout must
    // read.
    struct Case {
        const char* stored;
        const char* completed;
        bool required, editable, visible;
    } cases[] = {
        {"1", "1;1;1;", true, true, true},        {"0", "0;1;1;", false, true, true},
        {"0;1", "0;1;1;", false, true, true},     {"0;0", "0;0;1;", false, false, true},
        {"1;0;0;", "1;0;0;", true, false, false}, {"", "1;1;1;", true, true, true},
        {"0;1;0", "0;1;0;", false, true, false},  {"2;x;1;", "2;x;1;", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Missing flags are padded with "1;", and each flag ends with ';'. For example "0;0"
        // becomes "0;0;1;", and an empty value becomes "1;1;1;".
        EXPECT_EQ(TFieldSettings::CompleteLayout(QString::fromLatin1(c.stored)),
                  QString::fromLatin1(c.completed));
        // Only "1" reads as true. "2;x;1;" gives false, false, true, while an absent flag counts
        // as the padded "1".
        const TRowLayout layout = TFieldSettings::ParseLayout(QString::fromLatin1(c.stored));
        EXPECT_EQ(layout.Required, c.required);
        EXPECT_EQ(layout.Editable, c.editable);
        EXPECT_EQ(layout.Visible, c.visible);
    }
}

TEST(FieldSettings, RowsSplitIntoLayoutsAndInputMethods) {
    TFieldSettings settings;
    // The row number decides the reading. Rows 1 and 2 are layouts, 201 and 202 are input methods,
    // and 150 is neither, so its layout stays absent.
    settings.AddRow(1, QStringLiteral("col_VAA05"), QStringLiteral("1;1;1;"));
    settings.AddRow(2, QStringLiteral("col_VAE83"), QStringLiteral("0;0"));
    settings.AddRow(150, QStringLiteral("col_VAA15"), QStringLiteral("0;0;0;")); // neither: ignored
    settings.AddRow(201, QStringLiteral("col_VAA05"), QStringLiteral("五笔"));
    settings.AddRow(202, QStringLiteral("col_VAE83"), QStringLiteral("0"));
    EXPECT_TRUE(settings.Layout(QStringLiteral("col_VAA05"))->Required);
    EXPECT_FALSE(settings.Layout(QStringLiteral("col_VAE83"))->Editable);
    EXPECT_FALSE(settings.Layout(QStringLiteral("col_VAA15")).has_value());
    EXPECT_EQ(settings.InputMethod(QStringLiteral("col_VAA05")), QStringLiteral("五笔"));
    // An input method stored as "0" reads back empty.
    EXPECT_TRUE(settings.InputMethod(QStringLiteral("col_VAE83")).isEmpty());
}

TEST(DuplicateFilter, QuotesValuesAndTakesOnlyTheRecordsFields) {
    TMemTable record;
    record.AddField(QStringLiteral("VAA05"), ftString, 64);
    record.AddField(QStringLiteral("VAA15"), ftString, 20);
    record.Open();
    record.Append();
    record.FieldByName(QStringLiteral("VAA05")).SetAsString(QStringLiteral("O'Brien"));
    record.FieldByName(QStringLiteral("VAA15")).SetAsString(QStringLiteral("110105197803152038"));
    record.Post();
    // Codes are split on ';' with the trailing empty part ignored. Each code naming a record field
    // becomes field='value' with quotes doubled, and the parts are joined by " and ".
    EXPECT_EQ(DuplicatePatientFilter(QStringLiteral("VAA05;VAA15;"), record),
              QStringLiteral("VAA05='O''Brien' and VAA15='110105197803152038'"));
    // Codes that are not fields (or that try to be SQL) are left out.
    EXPECT_EQ(DuplicatePatientFilter(QStringLiteral("VAA99;1=1 or 1;VAA15;"), record),
              QStringLiteral("VAA15='110105197803152038'"));
    // When no code names a field, or the code list is empty, the filter is empty.
    EXPECT_TRUE(DuplicatePatientFilter(QStringLiteral("X;"), record).isEmpty());
    EXPECT_TRUE(DuplicatePatientFilter(QString(), record).isEmpty());
}

// 1 informs and goes on, 2 informs and stops, 3 asks; no text or another style goes on.
TEST(SiteCheck, TheStyleSaysWhatHappens) {
    struct Case {
        int style;
        const char* text;
        TSiteCheck::TVerdict verdict;
    } cases[] = {
        {1, "请注意", TSiteCheck::Inform}, {2, "不能登记", TSiteCheck::Stop},
        {3, "继续吗？", TSiteCheck::Ask},  {0, "无", TSiteCheck::Pass},
        {4, "无", TSiteCheck::Pass},       {2, "  ", TSiteCheck::Pass},
    };
    for (const Case& c : cases) {
        // Style 2 with blank text passes, so a verdict needs both a known style and some text. The
        // text is only compared when the verdict is not Pass.
        const TSiteCheck check = SiteCheckOf(c.style, QString::fromUtf8(c.text));
        EXPECT_EQ(check.Verdict, c.verdict) << c.style;
        if (c.verdict != TSiteCheck::Pass)
            EXPECT_EQ(check.Text, QString::fromUtf8(c.text));
    }
}

} // namespace

namespace {

// "A" chooses the same item as "9"; letters past the list, and other keys, choose nothing.
TEST(ListKeys, DigitsAndLettersChooseItems) {
    // Digits choose their own index when it is below the count. Letters, in either case, continue
    // from 9: A is 9 and P, fifteen letters on, is 24. With 30 items 'o', 'q' and 'Q' still choose
    // nothing although their places would lie below 30.
    struct Case {
        QChar key;
        int count;
        int item;
    } cases[] = {{u'0', 3, 0},   {u'2', 3, 2},   {u'3', 3, -1},  {u'9', 12, 9},  {u'A', 12, 9},
                 {u'a', 12, 9},  {u'B', 12, 10}, {u'C', 12, 11}, {u'D', 12, -1}, {u'P', 30, 24},
                 {u'n', 30, 22}, {u'q', 30, -1}, {u'Q', 30, -1}, {u' ', 30, -1}, {u'o', 30, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ListKeyIndex(c.key, c.count), c.item) << QString(c.key).toStdString() << " of " << c.count;
}

TEST(ListKeys, TheHintNamesEachItemWithItsKey) {
    // The hint is the title, "；请选择：", then each "key)item" joined by "、", ending with "。".
    EXPECT_EQ(ListHint(QStringLiteral("性别"), {QStringLiteral("男"), QStringLiteral("女")}),
              QStringLiteral("性别；请选择：0)男、1)女。"));
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QString::number(i);
    // With 12 items, item 9 is shown with key "9", and items 10 and 11 with "B" and "C". "A" is
    // not shown because it chooses the same item as "9".
    EXPECT_TRUE(ListHint(QString(), many).endsWith(QStringLiteral("9)9、B)10、C)11。")));
}

} // namespace
