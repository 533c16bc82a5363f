// The front page's rules: the days in hospital, the rescue counts and the infant register's
// condition.
#include "package/features/frontpage/frontpagerules.h"

#include <gtest/gtest.h>

namespace {

// Builds a local date and time; hour and minute default to 0, so the date alone means midnight.
QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Only whole days count, and a part day is dropped. From 31 Jan 9:30 to 1 Feb 9:00 is 23.5 hours,
// so the result is 0. From 30 Jan to 2 Mar 2026 is 1 + 28 + 2 = 31. From 28 Feb to 1 Mar 2028
// crosses the 29th but is an hour short of 2 days, so 1. Dates typed in reverse still give a
// positive 4.
TEST(FrontPageRulesTest, DaysInHospitalAreWholeDays) {
    const struct {
        const char* name;
        QDateTime admitted;
        QDateTime discharged;
        qint64 days;
    } cases[] = {
        {"same day", At(2026, 3, 1, 8), At(2026, 3, 1, 17), 0},
        {"over a month end, a part day short", At(2026, 1, 31, 9, 30), At(2026, 2, 1, 9), 0},
        {"over a month end, a day", At(2026, 1, 31, 9, 30), At(2026, 2, 1, 9, 30), 1},
        {"over February", At(2026, 1, 30, 8), At(2026, 3, 2, 8), 31},
        {"over a leap February", At(2028, 2, 28, 8), At(2028, 3, 1, 7), 1},
        {"over a year end", At(2026, 12, 30, 22), At(2027, 1, 2, 21), 2},
        {"discharge typed before admission", At(2026, 3, 5, 8), At(2026, 3, 1, 8), 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frontpage::DaysInHospital(c.admitted, c.discharged), c.days) << c.name;
}

// Refuses only when successes exceed rescues. Going by the cases, an empty count acts as zero: an
// empty rescue count with 1 success is refused, and empty successes are never refused.
TEST(FrontPageRulesTest, SuccessesAreNotAboveRescues) {
    const struct {
        const char* rescues;
        const char* successes;
        bool refused;
    } cases[] = {{"3", "2", false}, {"3", "3", false}, {"3", "4", true},
                 {"", "1", true},   {"", "", false},   {"2", "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(frontpage::RescueRefusal(QString::fromLatin1(c.rescues), QString::fromLatin1(c.successes)),
                  c.refused ? QStringLiteral("成功次数不能大于抢救次数！") : QString())
            << c.rescues << "/" << c.successes;
}

// An empty cell gives the always-true "1". Otherwise the cell is matched against VAP01 or VAA07
// inside brackets, with each single quote doubled: "1' or '1'='1" stays one literal.
TEST(FrontPageRulesTest, TheInfantConditionQuotesAndBracketsTheCell) {
    EXPECT_EQ(frontpage::InfantCondition(QString()), QStringLiteral("1"));
    EXPECT_EQ(frontpage::InfantCondition(QStringLiteral("12")),
              QStringLiteral("1 and (VAP01 ='12' or VAA07 ='12')"));
    EXPECT_EQ(frontpage::InfantCondition(QStringLiteral("1' or '1'='1")),
              QStringLiteral("1 and (VAP01 ='1'' or ''1''=''1' or VAA07 ='1'' or ''1''=''1')"));
}

} // namespace
