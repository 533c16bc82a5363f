// The card list a page at a time against the demo hospital on each backend: newest first, the
// pages following each other without a card twice or left out, also among cards issued at the same
// second, and the current row's patient.
#include "package/features/cards/cardlist.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/demohospital.h"

#include <QDateTime>
#include <QSet>

namespace {

class CardListTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        OpenDemoHospital(state, *dm);
    }
    // count cards, three to a second, for patients 1 and 2 in turn.
    void Fill(int count) {
        qndb::Connection& db = dm->MainConnection();
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 1; i <= count; ++i)
            db.Run(QStringLiteral(
                       "INSERT INTO VBR1(VBR01, VAA01, VAA65, VBR05, VBR06, VBR07, VAI04, VAJ36, BCE03) "
                       "VALUES(?, ?, ?, ?, 1, 0, ?, 50000, '张敏')"),
                   {i, 1 + i % 2, QStringLiteral("C%1").arg(i), start.addSecs(i / 3),
                    QStringLiteral("KF%1").arg(i)});
    }
};

TEST_P(CardListTest, PagesFollowEachOtherNewestFirst) {
    Fill(25);
    TCardList list;
    list.PageRows = 10;
    list.Refresh();
    EXPECT_EQ(list.Rows().RowCount(), 10);
    EXPECT_TRUE(list.HasMore());
    EXPECT_EQ(list.CurrentPatient(), 1 + 25 % 2);
    list.LoadMore();
    list.LoadMore();
    EXPECT_FALSE(list.HasMore());
    ASSERT_EQ(list.Rows().RowCount(), 25);
    QSet<qint64> seen;
    const int id = list.Rows().FieldIndex(QStringLiteral("VBR01"));
    for (int row = 0; row < 25; ++row) {
        const qint64 card = list.Rows().RowValue(row, id).toLongLong();
        EXPECT_EQ(card, 25 - row); // newest first, the later record first within a second
        seen.insert(card);
    }
    EXPECT_EQ(seen.size(), 25);
    EXPECT_EQ(list.Rows().FieldByName(QStringLiteral("CardStatus")).AsString(), QStringLiteral("发卡"));
    EXPECT_EQ(list.Rows().FieldByName(QStringLiteral("BCE03D")).AsString(), QStringLiteral("张敏"));
}

TEST_P(CardListTest, AnEmptyListHasNoPatient) {
    TCardList list;
    list.Refresh();
    EXPECT_TRUE(list.Rows().IsEmpty());
    EXPECT_FALSE(list.HasMore());
    EXPECT_EQ(list.CurrentPatient(), 0);
}

QN_DB_TEST_SUITE(CardListTest);

} // namespace
