// Contract units and classes as the window and its dialogs keep them, against the demo hospital on
// each backend: the tree and its commands, the unit's checks and save, the class's checks, the
// list taking a saved record, and the deletions.
#include "package/features/units/unitclasses.h"
#include "package/features/units/unitclassrecord.h"
#include "package/features/units/unitrecord.h"
#include "package/features/units/unitrefusal.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/demohospital.h"

namespace {

class UnitRecordTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        OpenDemoHospital(state, *dm);
    }
    int Count(const QString& sql) { return dm->MainConnection().Run(sql).Value(0, 0).toInt(); }
    static void Type(TMemTable& row, const QString& field, const QVariant& value) {
        if (!row.Editing())
            row.Edit();
        row.FieldByName(field).SetValue(value);
        row.Post();
    }
    // The refusal of the record's checks: its row and message.
    template <typename Record> static std::pair<QString, QString> Refusal(const Record& record) {
        try {
            record.Check();
        } catch (const EUnitRefusal& e) {
            return {e.Field(), e.Message()};
        }
        return {};
    }
};

// The tree: the classes with the first current and its units; the commands' dialog starts.
TEST_P(UnitRecordTest, TheCommandsOpenTheirDialogsWithTheClassAndPrefix) {
    TUnitClasses units;
    units.LoadClasses();
    ASSERT_TRUE(units.HasClasses());
    units.ChooseClass(2);
    EXPECT_EQ(units.Units().RecordCount(), 1);
    const TUnitDialogStart add = units.NewUnit();
    EXPECT_EQ(add.Table, QStringLiteral("BAQ1"));
    EXPECT_TRUE(add.Appending());
    EXPECT_EQ(add.Owner, 2);
    EXPECT_EQ(add.Id, -1);
    EXPECT_EQ(add.Prefix, QStringLiteral("DWQY"));
    const TUnitDialogStart edit = units.EditUnit();
    EXPECT_EQ(edit.Mode, QStringLiteral("Modify"));
    EXPECT_EQ(edit.Id, units.Units().FieldByName(QStringLiteral("BAQ01")).AsInteger());
    const TUnitDialogStart sibling = units.NewSiblingClass();
    EXPECT_EQ(sibling.Owner, 1);
    EXPECT_EQ(sibling.Prefix, QStringLiteral("DW"));
    const TUnitDialogStart child = units.NewChildClass();
    EXPECT_EQ(child.Owner, 2);
    EXPECT_EQ(child.Prefix, QStringLiteral("DWQY"));
    units.ChooseClass(1);
    const TUnitDialogStart root = units.NewSiblingClass();
    EXPECT_EQ(root.Owner, -1);
    EXPECT_EQ(root.Prefix, QString());
    EXPECT_EQ(units.EditClass().Id, 1);
}

// In an empty tree the first class is a root class (parent -1) and shows as one after its save.
TEST_P(UnitRecordTest, TheFirstClassOfAnEmptyTreeIsARootClass) {
    dm->MainConnection().Run(QStringLiteral("DELETE FROM BAQ1"));
    dm->MainConnection().Run(QStringLiteral("DELETE FROM BEC1"));
    TUnitClasses units;
    units.LoadClasses();
    ASSERT_FALSE(units.HasClasses());
    const TUnitDialogStart start = units.NewSiblingClass();
    EXPECT_EQ(start.Owner, -1);
    TUnitClassRecord record;
    record.Open(start);
    Type(record.Row(), QStringLiteral("BEC02"), QStringLiteral("QY"));
    Type(record.Row(), QStringLiteral("BEC03"), QStringLiteral("企业"));
    record.Check();
    record.Save();
    units.TakeClass(start, record.Row());
    EXPECT_EQ(units.CurrentClass(), record.Id());
    EXPECT_EQ(Count(QStringLiteral("SELECT BEC01A FROM BEC1")), -1);
}

// A new unit: its defaults, its name's codes, its save and the list taking it.
TEST_P(UnitRecordTest, ANewUnitIsSavedAndJoinsTheList) {
    TUnitClasses units;
    units.LoadClasses();
    units.ChooseClass(2);
    const TUnitDialogStart start = units.NewUnit();
    TUnitRecord record;
    record.Open(start);
    EXPECT_EQ(record.Row().FieldByName(QStringLiteral("BEC01")).AsInteger(), 2);
    EXPECT_EQ(record.Row().FieldByName(QStringLiteral("BAQ21")).AsDateTime().date(), QDate(9999, 12, 31));
    EXPECT_TRUE(record.Row().FieldByName(QStringLiteral("BAQ20")).AsDateTime().isValid());
    record.SetName(QStringLiteral("  东方化工有限公司 "));
    EXPECT_EQ(record.Text(QStringLiteral("BAQ03")), QStringLiteral("东方化工有限公司"));
    EXPECT_FALSE(record.Text(QStringLiteral("ABBRP")).isEmpty());
    Type(record.Row(), QStringLiteral("BAQ02"), QStringLiteral("DWQY02"));
    Type(record.Row(), QStringLiteral("BAQ11"), QStringLiteral("310000"));
    record.Check();
    record.Save();
    EXPECT_GT(record.Id(), 0);
    units.TakeUnit(start, record.Row());
    EXPECT_EQ(units.Units().RecordCount(), 2);
    EXPECT_EQ(units.CurrentText(units.Units(), QStringLiteral("BAQ01")).toInt(), record.Id());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BAQ02 = 'DWQY02' AND BEC01 = 2")), 1);
    EXPECT_GE(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'BAQ1'")), 1);
}

// Bad input is refused naming its row, and nothing is saved.
TEST_P(UnitRecordTest, BadInputIsRefusedNamingItsRow) {
    struct Case {
        const char* field;
        QVariant value;
        const char* refusedRow;
        const char* message;
    };
    const Case cases[] = {
        {"BAQ02", QStringLiteral(" "), "BAQ02", "编码不能为空."},
        {"BAQ02", QStringLiteral("DW001"), "BAQ02", "编码[DW001]格式有误,请检查."},
        {"BAQ02", QStringLiteral("DWQY01"), "BAQ02", "编码不能重复"},
        {"BAQ03", QString(), "BAQ03", "名称不能为空."},
        {"BAQ11", QStringLiteral("31000"), "BAQ11", "邮编[31000]格式有误,请检查."},
        {"BAQ08", QStringLiteral("12-34"), "BAQ08", "电话号码[12-34]格式有误,请检查."},
        {"BAQ21", QDateTime::currentDateTime().addDays(-1), "BAQ20", "有效日期不能早于创建日期."},
    };
    const int before = Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1"));
    for (const Case& c : cases) {
        TUnitRecord record;
        record.Open({QStringLiteral("BAQ1"), QStringLiteral("Append"), 2, -1, QStringLiteral("DWQY")});
        Type(record.Row(), QStringLiteral("BAQ02"), QStringLiteral("DWQY09"));
        Type(record.Row(), QStringLiteral("BAQ03"), QStringLiteral("测试单位"));
        Type(record.Row(), QString::fromLatin1(c.field), c.value);
        const auto [row, message] = Refusal(record);
        EXPECT_EQ(row, QString::fromLatin1(c.refusedRow)) << c.message;
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1")), before);
}

// A failed save (another desk took the code meanwhile) leaves the row and the list as they were.
TEST_P(UnitRecordTest, AFailedSaveChangesNothing) {
    TUnitClasses units;
    units.LoadClasses();
    units.ChooseClass(2);
    const TUnitDialogStart start = units.NewUnit();
    TUnitRecord record;
    record.Open(start);
    Type(record.Row(), QStringLiteral("BAQ02"), QStringLiteral("DWQY05"));
    record.SetName(QStringLiteral("迟到的单位"));
    record.Check();
    dm->MainConnection().Run(
        QStringLiteral("INSERT INTO BAQ1(BAQ01, BEC01, BAQ02, BAQ03) VALUES(90, 3, 'DWQY05', 'x')"));
    EXPECT_THROW(record.Save(), std::exception);
    EXPECT_EQ(record.Id(), -1);
    EXPECT_EQ(units.Units().RecordCount(), 1);
}

// The class dialog: a code that is only the parent's is empty, another class's code is taken, the
// class is never its own parent.
TEST_P(UnitRecordTest, TheClassChecksAndItsParents) {
    TUnitClassRecord record;
    record.Open({QStringLiteral("BEC1"), QStringLiteral("Modify"), 1, 2, QStringLiteral("DW")});
    EXPECT_EQ(record.Text(QStringLiteral("BEC02")), QStringLiteral("DWQY"));
    bool offersItself = false;
    for (record.Parents().First(); !record.Parents().Eof(); record.Parents().Next())
        offersItself |= record.Parents().FieldByName(QStringLiteral("BEC01")).AsInteger() == 2;
    EXPECT_FALSE(offersItself);
    EXPECT_EQ(record.Parents().RecordCount(), 3);
    Type(record.Row(), QStringLiteral("BEC02"), QStringLiteral("DW"));
    EXPECT_EQ(Refusal(record).second, QStringLiteral("编码不能为空."));
    Type(record.Row(), QStringLiteral("BEC02"), QStringLiteral("DWJG"));
    EXPECT_EQ(Refusal(record).second, QStringLiteral("编码已经存在."));
    Type(record.Row(), QStringLiteral("BEC02"), QStringLiteral("DWQ1"));
    Type(record.Row(), QStringLiteral("BEC03"), QStringLiteral(" "));
    EXPECT_EQ(Refusal(record), std::make_pair(QStringLiteral("BEC03"), QStringLiteral("名称不能为空.")));
}

// A unit moved to another class in its dialog takes that class's code as its prefix, and so does
// a class moved below another parent.
TEST_P(UnitRecordTest, TheCodeFollowsTheClassChosen) {
    TUnitRecord unit;
    unit.Open({QStringLiteral("BAQ1"), QStringLiteral("Modify"), 1, 1, QStringLiteral("DW")});
    unit.Check();
    Type(unit.Row(), QStringLiteral("BEC01"), 2);
    EXPECT_EQ(unit.Prefix(), QStringLiteral("DWQY"));
    EXPECT_EQ(Refusal(unit).second, QStringLiteral("编码[DW001]格式有误,请检查."));
    Type(unit.Row(), QStringLiteral("BAQ02"), QStringLiteral("DWQY03"));
    unit.Check();
    unit.Save();
    EXPECT_EQ(Count(QStringLiteral("SELECT BEC01 FROM BAQ1 WHERE BAQ02 = 'DWQY03'")), 2);

    TUnitClassRecord cls;
    cls.Open({QStringLiteral("BEC1"), QStringLiteral("Modify"), -1, 4, QString()});
    Type(cls.Row(), QStringLiteral("BEC01A"), 1);
    EXPECT_EQ(cls.Prefix(), QStringLiteral("DW"));
    EXPECT_EQ(Refusal(cls).second, QStringLiteral("编码[BX]格式有误,请检查."));
}

// Deleting a class deletes its units with it and the lists follow the next class; a unit goes
// alone.
TEST_P(UnitRecordTest, DeletionsFollowTheLists) {
    TUnitClasses units;
    units.LoadClasses();
    units.ChooseClass(3);
    units.DeleteUnit();
    EXPECT_FALSE(units.HasUnits());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BEC01 = 3")), 0);
    units.ChooseClass(2);
    units.DeleteClass();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BEC1 WHERE BEC01 = 2")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BEC01 = 2")), 0);
    EXPECT_EQ(units.Classes().RecordCount(), 3);
    EXPECT_NE(units.CurrentClass(), 2);
    // A class with classes below it stays, and so does the list.
    units.ChooseClass(1);
    EXPECT_THROW(units.DeleteClass(), std::exception);
    EXPECT_EQ(units.Classes().RecordCount(), 3);
}

QN_DB_TEST_SUITE(UnitRecordTest);

} // namespace
