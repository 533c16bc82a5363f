// Dates and times as the database gives them back: the forms it keeps are read by position, the
// rest by the general parser, and what is not a date is none.
#include "database/engine/fieldtype.h"

#include <gtest/gtest.h>

using namespace qndb;

namespace {

TEST(StoredDateTime, EachFormReadsAsTheDateAndTimeItWrites) {
    const QDate day(2026, 12, 13);
    struct Case {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2026-12-13 08:30:05.123", QDateTime(day, QTime(8, 30, 5, 123))},
        {"2026-12-13T08:30:05.123", QDateTime(day, QTime(8, 30, 5, 123))},
        {"2026-12-13 08:30:05", QDateTime(day, QTime(8, 30, 5))},
        {"2026-12-13 08:30", QDateTime(day, QTime(8, 30))},
        {"2026-12-13", day.startOfDay()},
        {"2026-12-13 08:30:05.1", QDateTime(day, QTime(8, 30, 5, 100))},
        {"2026-12-13 08:30:05.12", QDateTime(day, QTime(8, 30, 5, 120))},
        {"2026-12-13 08:30:05.123456", QDateTime(day, QTime(8, 30, 5, 123))},
        {" 2026-12-13 08:30:05 ", QDateTime(day, QTime(8, 30, 5))}, // by the general parser
        {"2024-02-29 23:59:59.999", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))},
        {"2026-02-29 10:00:00", QDateTime()},
        {"2026-12-13 24:00:00", QDateTime()},
        {"2026-12-13 08:61:00", QDateTime()},
        {"2026-1x-13", QDateTime()},
        {"2026-12-13 08:30:05.", QDateTime(day, QTime(8, 30, 5))}, // no decimals written
        {"2026-12-13 08:30:05.12a", QDateTime()},
        {"", QDateTime()},
        {"昨天", QDateTime()},
    };
    for (const Case& c : cases) {
        const QDateTime read = ToDateTime(QString::fromUtf8(c.text));
        EXPECT_EQ(read, c.expected) << c.text << " read as " << read.toString().toStdString();
        if (c.expected.isValid())
            EXPECT_EQ(ToDateTime(DateTimeToText(read)), read) << c.text;
    }
}

} // namespace
