// The patient query conditions: the condition text of each setting, typed values only ever
// literals, the checks before confirming, and the settings XML the dialog hands back.
#include "package/features/patient/patientquery.h"

#include <gtest/gtest.h>

namespace {

// A fixed day makes the default dates fixed. The registered range runs over the seven days back,
// 2026-10-31 to 2026-11-07 23:59:59.
const QDate kToday(2026, 11, 7);

// Starts from the defaults with the registration date turned off, so the condition holds only the
// leading " and 1=1 ".
TVaaQuerySettings Nothing() {
    TVaaQuerySettings s = TVaaQuerySettings::Defaults(kToday);
    s.Registered.On = false;
    return s;
}

// Each case turns on one setting over Nothing() and expects the exact condition text. An inpatient
// number is trimmed. A sex that is not a key adds nothing. A quote in a typed value is doubled
// inside the literal.
TEST(VaaQuery, EachSettingAddsItsCondition) {
    struct Case {
        const char* name;
        std::function<void(TVaaQuerySettings&)> set;
        const char* condition;
    } cases[] = {
        {"nothing", [](TVaaQuerySettings&) {}, " and 1=1 "},
        {"registered", [](TVaaQuerySettings& s) { s.Registered.On = true; },
         " and 1=1  and VAA75 between '2026-10-31' and '2026-11-07 23:59:59'"},
        {"born",
         [](TVaaQuerySettings& s) {
             s.Born = {true, QDate(1980, 1, 1), QDate(1989, 12, 31)};
         },
         " and 1=1  and VAA12 between '1980-01-01' and '1989-12-31 23:59:59'"},
        {"inpatient number", [](TVaaQuerySettings& s) { s.InpatientNo = QStringLiteral(" Z0012 "); },
         " and 1=1  and VAA04='Z0012'"},
        {"sex", [](TVaaQuerySettings& s) { s.Sex = QStringLiteral("2"); }, " and 1=1  and a.ABW01='2'"},
        {"sex not a key", [](TVaaQuerySettings& s) { s.Sex = QStringLiteral("1 or 1=1"); }, " and 1=1 "},
        {"fee class", [](TVaaQuerySettings& s) { s.FeeClass = QStringLiteral("医保"); },
         " and 1=1  and a.ABC02='医保'"},
        {"area", [](TVaaQuerySettings& s) { s.Area = QStringLiteral("北京市"); },
         " and 1=1  and VAA31='北京市'"},
        {"name", [](TVaaQuerySettings& s) { s.IdValue = QStringLiteral("王建国"); },
         " and 1=1  and VAA05='王建国'"},
        {"card",
         [](TVaaQuerySettings& s) {
             s.IdKind = TVaaQuerySettings::ByCard;
             s.IdValue = QStringLiteral("VIP0001");
         },
         " and 1=1  and VAA02='VIP0001'"},
        {"ic card",
         [](TVaaQuerySettings& s) {
             s.IdKind = TVaaQuerySettings::ByIcCard;
             s.IdValue = QStringLiteral("IC9");
         },
         " and 1=1  and VAA65='IC9'"},
        {"identity number",
         [](TVaaQuerySettings& s) {
             s.IdKind = TVaaQuerySettings::ByIdNumber;
             s.IdValue = QStringLiteral("110105197803152038");
         },
         " and 1=1  and VAA15='110105197803152038'"},
        {"admitted", [](TVaaQuerySettings& s) { s.Admitted.On = true; },
         " and 1=1  and VAE11 between'2026-10-31' and '2026-11-07 23:59:59'"},
        {"discharged", [](TVaaQuerySettings& s) { s.Discharged.On = true; },
         " and 1=1  and b.VAE26 between'2026-10-31' and '2026-11-07 23:59:59'"},
        {"quotes stay inside the literal",
         [](TVaaQuerySettings& s) { s.IdValue = QStringLiteral("' or 1=1 --"); },
         " and 1=1  and VAA05=''' or 1=1 --'"},
    };
    // Each case starts from a fresh Nothing(), so a setting from one case never carries into the
    // next.
    for (const Case& c : cases) {
        TVaaQuerySettings s = Nothing();
        c.set(s);
        EXPECT_EQ(s.Condition(), QString::fromUtf8(c.condition)) << c.name;
    }
}

// Check returns nothing when the settings pass, otherwise a message and the control to focus.
// Birth start is checked before birth end. A start after its end is reported on the start control.
TEST(VaaQuery, DatesAreCheckedInTheDialogsOrder) {
    TVaaQuerySettings s = TVaaQuerySettings::Defaults(kToday);
    EXPECT_FALSE(s.Check());
    // An empty start date fails even though the end date is set.
    s.Born = {true, QDate(), kToday};
    ASSERT_TRUE(s.Check());
    EXPECT_EQ(s.Check()->Message, QStringLiteral("查询日期不能为空！"));
    EXPECT_EQ(s.Check()->Control, QStringLiteral("cde_BirSrat"));
    s.Born = {true, kToday, QDate()};
    EXPECT_EQ(s.Check()->Control, QStringLiteral("cde_BirEnd"));
    s.Born.On = false;
    // Here the start is one day after the end: 2026-11-07 against 2026-11-06.
    s.Discharged = {true, kToday, kToday.addDays(-1)};
    EXPECT_EQ(s.Check()->Message, QStringLiteral("开始日期不能晚于结束日期！"));
    EXPECT_EQ(s.Check()->Control, QStringLiteral("cde_OutHosStart"));
}

// The settings are written to XML and read back with a "today" thirty days later. The registered
// start still comes back as kToday minus seven days, so the dates come from the XML.
TEST(VaaQuery, SettingsComeBackFromTheirXmlButTheArea) {
    TVaaQuerySettings s = TVaaQuerySettings::Defaults(kToday);
    s.Born = {true, QDate(1970, 5, 1), QDate(1971, 5, 1)};
    // Quotes, angle brackets and an ampersand in a value must survive the XML round trip
    // unchanged.
    s.InpatientNo = QStringLiteral("Z<1>&\"2\"");
    s.Sex = QStringLiteral("1");
    s.Area = QStringLiteral("上海市");
    s.IdKind = TVaaQuerySettings::ByOutpatientNo;
    s.IdValue = QStringLiteral("M001");
    const QString xml = s.ToXml();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<Parameters><Item chk_InDate=\"True\"")));
    // An unset fee class is written as -1 and reads back as empty.
    EXPECT_TRUE(xml.contains(QStringLiteral("clc_FeeStyle=\"-1\"")));
    const TVaaQuerySettings back = TVaaQuerySettings::FromXml(xml, kToday.addDays(30));
    EXPECT_TRUE(back.Registered.On);
    EXPECT_EQ(back.Registered.Start, kToday.addDays(-7));
    EXPECT_EQ(back.Born.Start, QDate(1970, 5, 1));
    EXPECT_EQ(back.InpatientNo, s.InpatientNo);
    EXPECT_EQ(back.Sex, QStringLiteral("1"));
    EXPECT_TRUE(back.FeeClass.isEmpty());
    EXPECT_TRUE(back.Area.isEmpty());
    EXPECT_EQ(back.IdKind, TVaaQuerySettings::ByOutpatientNo);
    // Apart from the area, which is not restored, the read-back settings build the same condition
    // as the originals.
    EXPECT_EQ(back.Condition(), [&] {
        TVaaQuerySettings expected = s;
        expected.Area.clear();
        return expected.Condition();
    }());
}

} // namespace
