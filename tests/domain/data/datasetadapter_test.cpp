// A table and its fields as the host sees them through IQNDataSet and IQNField: values, moves,
// scroll-handler muting, and failures answered as codes with the reason kept.
#include "package/data/datasetadapter.h"

#include "package/data/fieldadapter.h"
#include "tests/domain/data/sampletable.h"

#include <gtest/gtest.h>

namespace {

// Exercises TQNDataSetAdapter, which exposes a TMemTable through IQNDataSet and hands out IQNField
// objects for its columns. Each test loads the sample into the fixture's table and builds one
// adapter over it, so the test, the adapter and its fields share one table and one cursor. Calls
// answer QN_OK or QN_FAIL instead of throwing, and the refusal text is kept in LastError. Field
// adapters read whichever row the table stands on, write only while it edits, and fail once the
// table is destroyed. Scroll handlers can be muted, fired by hand and restored.
class DataSetAdapterTest : public testing::Test {
protected:
    void SetUp() override { LoadSample(table); }

    // The lookup is asserted here, so a misspelt name shows as a failed expectation rather than a
    // silently empty reference.
    QnRef<IQNField> FieldNamed(const QString& name) {
        QnRef<IQNField> field;
        EXPECT_EQ(dataSet->FieldByName(name, field), qn::QN_OK);
        return field;
    }

    // The table is declared before the adapter, so it is constructed first and the adapter is
    // built over a live table; it is also destroyed after the adapter.
    TMemTable table;
    QnRef<TQNDataSetAdapter> dataSet{new TQNDataSetAdapter(table)};
};

TEST_F(DataSetAdapterTest, AnswersForItsTable) {
    // Going through IQNUnknown and As checks that the adapter answers an interface query for
    // IQNDataSet, not only a direct cast.
    QnRef<IQNDataSet> asked = QnRef<IQNUnknown>(dataSet).As<IQNDataSet>();
    ASSERT_TRUE(asked);
    bool active = false;
    int count = 0;
    int fields = 0;
    asked->GetActive(active);
    asked->GetRecordCount(count);
    asked->GetFieldCount(fields);
    EXPECT_TRUE(active);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(fields, 5);

    int rows = 0;
    // The test expects ExecSQL to report -1 rows and GetSQL to return the text exactly as it was
    // set.
    EXPECT_EQ(asked->SetSQL("select * from VAA1"), qn::QN_OK);
    EXPECT_EQ(asked->ExecSQL(rows), qn::QN_OK);
    EXPECT_EQ(rows, -1);
    QString sql;
    asked->GetSQL(sql);
    EXPECT_EQ(sql, "select * from VAA1");
}

TEST_F(DataSetAdapterTest, MovesFiltersAndEditsTheTable) {
    dataSet->Last();
    bool eof = false;
    // Eof reads true right after Last, with no extra Next past the final row.
    dataSet->GetEof(eof);
    EXPECT_TRUE(eof);
    dataSet->SetRecNo(2);
    int recNo = 0;
    dataSet->GetRecNo(recNo);
    EXPECT_EQ(recNo, 2);

    EXPECT_EQ(dataSet->Edit(), qn::QN_OK);
    // Field names match without regard to case: the value is written as AMOUNT and read back as
    // amount.
    EXPECT_EQ(dataSet->SetFieldValue("AMOUNT", "7.25"), qn::QN_OK);
    EXPECT_EQ(dataSet->Post(), qn::QN_OK);
    QVariant amount;
    dataSet->GetFieldValue("amount", amount);
    EXPECT_EQ(amount, QVariant("7.25")); // money crosses as exact text

    // The record count follows the filter once filtering is switched on.
    EXPECT_EQ(dataSet->SetFilter("VAE44 > 3"), qn::QN_OK);
    EXPECT_EQ(dataSet->SetFiltered(true), qn::QN_OK);
    int count = 0;
    dataSet->GetRecordCount(count);
    EXPECT_EQ(count, 2);
}

TEST_F(DataSetAdapterTest, FailuresAreAnsweredWithTheReason) {
    // The table's refusal becomes QN_FAIL, and its message is kept in LastError.
    EXPECT_EQ(dataSet->SetFieldValue("VAA05", "x"), qn::QN_FAIL);
    EXPECT_EQ(dataSet->LastError(), QStringLiteral("数据集不在编辑或插入状态."));
    QVariant value;
    EXPECT_EQ(dataSet->GetFieldValue("VAA99", value), qn::QN_FAIL);
    EXPECT_EQ(dataSet->LastError(), QStringLiteral("字段名称 VAA99 不存在."));
    // Filtering is switched on first, so SetFilter actually parses the bad text; with filtering
    // off, a filter is stored without being read.
    dataSet->SetFiltered(true);
    EXPECT_EQ(dataSet->SetFilter("VAE44 >"), qn::QN_FAIL);
    EXPECT_EQ(dataSet->LastError(),
              QStringLiteral("过滤条件 [VAE44 >] 有误: 第 8 个字符处应为字段名或常量."));
    QnRef<IQNField> field;
    EXPECT_EQ(dataSet->GetField(5, field), qn::QN_FAIL);
    EXPECT_EQ(dataSet->LastError(), QStringLiteral("字段序号 5 超出范围."));
    // Unlike FieldByName, FindField treats an unknown name as success and leaves the reference
    // empty.
    EXPECT_EQ(dataSet->FindField("VAA99", field), qn::QN_OK);
    EXPECT_FALSE(field);
}

TEST_F(DataSetAdapterTest, ScrollHandlersCanBeMutedRestoredAndFired) {
    QStringList log;
    table.BeforeScroll = [&](TMemTable&) { log << "before"; };
    table.AfterScroll = [&](TMemTable&) { log << "after"; };
    dataSet->MuteScrollEvents();
    dataSet->MuteScrollEvents(); // a second mute keeps the handlers of the first
    dataSet->Next();
    dataSet->Last();
    EXPECT_TRUE(log.isEmpty());
    // FireScrollEvents runs the kept handlers once each, before then after, even while they are
    // muted.
    dataSet->FireScrollEvents();
    EXPECT_EQ(log, QStringList({"before", "after"}));
    dataSet->RestoreScrollEvents();
    // After the restore, a move runs both handlers again.
    dataSet->First();
    EXPECT_EQ(log, QStringList({"before", "after", "before", "after"}));
    dataSet->RestoreScrollEvents(); // without a mute: nothing
    // The handler is still installed, so the unmatched restore cleared nothing.
    EXPECT_TRUE(table.AfterScroll);
}

struct FieldCase {
    QString name;
    int type;
    QVariant value;
    QString text;
};

TEST_F(DataSetAdapterTest, FieldsDescribeThemselvesAndReadTheCurrentRow) {
    const FieldCase cases[] = {
        {"VAA01", 3, 1, "1"},
        {"VAA05", 1, QStringLiteral("张三"), QStringLiteral("张三")},
        {"VAE44", 2, 1, "1"},
        {"AMOUNT", 7, "12.5", "12.5"},
        {"ADATE", 11, QDateTime(QDate(2024, 1, 2), QTime(8, 0)), "2024-01-02 08:00:00"},
    };
    // Iterating by index lets the zero-based GetField index be checked against GetFieldNo, which
    // counts from one.
    for (int i = 0; i < 5; ++i) {
        const FieldCase& c = cases[i];
        SCOPED_TRACE(c.name.toStdString());
        QnRef<IQNField> field;
        ASSERT_EQ(dataSet->GetField(i, field), qn::QN_OK);
        QString name;
        int type = -1;
        int fieldNo = 0;
        QVariant value;
        QString text;
        field->GetFieldName(name);
        field->GetDataType(type);
        field->GetFieldNo(fieldNo);
        field->GetAsVariant(value);
        field->GetAsWideString(text);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(fieldNo, i + 1);
        // Money comes out of GetAsVariant as text ("12.5" for AMOUNT), and date-times read as text
        // to the second.
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(DataSetAdapterTest, AFieldFollowsTheCursorAndWritesThroughTheTable) {
    QnRef<IQNField> amount = FieldNamed("AMOUNT");
    ASSERT_TRUE(amount);
    double value = 0;
    amount->GetAsFloat(value);
    EXPECT_EQ(value, 12.5);
    // The field adapter holds no copy of a value: after Next it reads the second row's amount.
    dataSet->Next();
    amount->GetAsFloat(value);
    EXPECT_EQ(value, 100);

    // LastError lives on the concrete TQNFieldAdapter, hence the cast from the interface.
    EXPECT_EQ(amount->SetAsFloat(1), qn::QN_FAIL);
    EXPECT_EQ(static_cast<TQNFieldAdapter*>(amount.get())->LastError(),
              QStringLiteral("数据集不在编辑或插入状态."));
    dataSet->Edit();
    // The text 0.3 is stored as exactly 3000 ten-thousandth units, with no binary rounding on the
    // way.
    EXPECT_EQ(amount->SetAsWideString("0.3"), qn::QN_OK);
    EXPECT_EQ(table.FieldByName("AMOUNT").AsMoney(), qn::Money::FromUnits(3000));
    QnRef<IQNField> status = FieldNamed("VAE44");
    status->SetAsInteger(2);
    bool flag = false;
    // A nonzero integer reads as true through GetAsBoolean.
    status->GetAsBoolean(flag);
    EXPECT_TRUE(flag);
    // An invalid QVariant clears the field to null.
    status->SetAsVariant(QVariant());
    bool isNull = false;
    status->GetIsNull(isNull);
    EXPECT_TRUE(isNull);
    // Cancel drops both writes to VAE44, so the row's stored 3 reads back.
    dataSet->Cancel();
    int integer = 0;
    status->GetAsInteger(integer);
    EXPECT_EQ(integer, 3);
}

TEST_F(DataSetAdapterTest, AdaptersOutlivingTheTableFail) {
    // The table is owned through unique_ptr so it can be destroyed while the adapter and a field
    // still hold references.
    auto owned = std::make_unique<TMemTable>();
    LoadSample(*owned);
    QnRef<TQNDataSetAdapter> adapter(new TQNDataSetAdapter(*owned));
    QnRef<IQNField> field;
    adapter->FieldByName("VAA01", field);
    owned.reset();
    int count = 0;
    // After the table is gone, the adapter and its field answer QN_FAIL with a message instead of
    // reaching the table.
    EXPECT_EQ(adapter->GetRecordCount(count), qn::QN_FAIL);
    EXPECT_EQ(adapter->LastError(), QStringLiteral("数据集已释放."));
    QString name;
    EXPECT_EQ(field->GetFieldName(name), qn::QN_FAIL);
}

} // namespace
