// Contract units in the database: classes and units saved with their audit rows, the refusals
// that write nothing, a duplicate code refused also when two desks save it at once, the deletion
// of a class with its units, and the employer picker (script 600) seeing a unit just saved.
#include "database/engine/query.h"
#include "database/seed/demovisits.h"
#include "tests/support/concurrently.h"
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QMutex>

using namespace qndb;

namespace {

struct Unit {
    qint64 id = -1;
    qint64 cls = 2; // 企业 (DWQY)
    QString code = QStringLiteral("DWQY77");
    QString name = QStringLiteral("东方化工有限公司");
    QString postcode = QStringLiteral("310000");
    QString created = QStringLiteral("2026-12-14 09:30:00");
    QString until = QStringLiteral("9999-12-31 00:00:00");
};

class UnitsTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoHospital(*db);
        db->SetActor(QStringLiteral("张敏"));
    }

    static qint64 SaveClass(Connection& c, qint64 id, qint64 parent, const QString& code,
                            const QString& name) {
        Query q(&c, true);
        q.SetSql(QStringLiteral("Exec QNpatient_BEC1_Save :BEC01 out, :BEC01A, :BEC02, :BEC03"));
        q.Parameters().ByName("BEC01").SetInteger(id);
        q.Parameters().ByName("BEC01A").SetInteger(parent);
        q.Parameters().ByName("BEC02").SetText(code);
        q.Parameters().ByName("BEC03").SetText(name);
        q.Execute();
        return q.Parameters().ByName("BEC01").value.toLongLong();
    }

    static qint64 SaveUnit(Connection& c, const Unit& u) {
        Query q(&c, true);
        q.SetSql(
            QStringLiteral("Exec QNpatient_BAQ1_Save :BAQ01 out, :BEC01, :BAQ02, :BAQ03, :ABBRP, :ABBRW, "
                           ":BAQ08, :BAQ09, :BAQ10, :BAQ11, :BAQ12, :BAQ13, :BAQ22, :BAQ15, :BAQ16, :BAQ17, "
                           ":BAQ18, :BAQ20, :BAQ21, :BAQ19"));
        auto& p = q.Parameters();
        for (const char* name : {"ABBRP", "ABBRW", "BAQ08", "BAQ09", "BAQ10", "BAQ12", "BAQ13", "BAQ22",
                                 "BAQ15", "BAQ16", "BAQ17", "BAQ18", "BAQ19"})
            p.ByName(QString::fromLatin1(name)).SetText(QString());
        p.ByName("BAQ01").SetInteger(u.id);
        p.ByName("BEC01").SetInteger(u.cls);
        p.ByName("BAQ02").SetText(u.code);
        p.ByName("BAQ03").SetText(u.name);
        p.ByName("BAQ11").SetText(u.postcode);
        p.ByName("BAQ20").SetText(u.created);
        p.ByName("BAQ21").SetText(u.until);
        q.Execute();
        return p.ByName("BAQ01").value.toLongLong();
    }
    qint64 SaveUnit(const Unit& u) { return SaveUnit(*db, u); }

    void Run(const QString& sql, qint64 id) {
        Query q(db.get(), true);
        q.SetSql(sql);
        q.Parameters()[0].SetInteger(id);
        q.Execute();
    }
    int Count(const QString& sql, const QVariantList& args = {}) {
        return db->Run(sql, args).Value(0, 0).toInt();
    }
    QString Script(int no, const QStringList& args = {}) {
        QFile file(QStringLiteral(QN_TEST_BIN_DIR "/scripts/%1.sql").arg(no, 4, 10, QLatin1Char('0')));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        for (const QString& a : args)
            text.replace(text.indexOf(QLatin1Char('%')), 2, a);
        return text;
    }
};

// The demo classes: two root classes, the units of the dictionaries in the first.
TEST_P(UnitsTest, TheDemoTreeHoldsEveryUnit) {
    const RowSet classes = db->Run(Script(680));
    ASSERT_EQ(classes.RowCount(), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BEC1 WHERE BEC01A = -1")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BEC01 IS NULL OR BAQ21 IS NULL")), 0);
    EXPECT_EQ(db->Run(Script(683, {"1"})).RowCount(), 4);
}

// A class and a unit in it are saved with their audit rows, and the patient editor's employer
// picker lists the unit at once.
TEST_P(UnitsTest, ASavedUnitIsOfferedToThePatientEditor) {
    const qint64 cls = SaveClass(*db, -1, 2, QStringLiteral("DWQYHG"), QStringLiteral("化工企业"));
    ASSERT_GT(cls, 4);
    Unit u;
    u.cls = cls;
    u.code = QStringLiteral("DWQYHG01");
    const qint64 unit = SaveUnit(u);
    ASSERT_GT(unit, 0);

    const RowSet row = db->Run(Script(671, {QString::number(unit)}));
    ASSERT_EQ(row.RowCount(), 1);
    EXPECT_EQ(row.Value(0, "BEC01").toLongLong(), cls);
    EXPECT_EQ(row.Value(0, "BAQ11").toString(), QStringLiteral("310000"));
    EXPECT_EQ(ToDateTime(row.Value(0, "BAQ21")).date(), QDate(9999, 12, 31));

    const RowSet picker = db->Run(Script(600));
    bool offered = false;
    for (int i = 0; i < picker.RowCount(); ++i)
        offered |= picker.Value(i, "BAQ01").toLongLong() == unit &&
                   picker.Value(i, "BAQ03").toString() == QStringLiteral("东方化工有限公司");
    EXPECT_TRUE(offered);

    const RowSet audit =
        db->Run(QStringLiteral("SELECT TableName, Operation, UserName FROM Sys_Audit ORDER BY AuditID"));
    ASSERT_EQ(audit.RowCount(), 2);
    EXPECT_EQ(audit.Value(0, 0).toString(), QStringLiteral("BEC1"));
    EXPECT_EQ(audit.Value(1, 0).toString(), QStringLiteral("BAQ1"));
    EXPECT_EQ(audit.Value(1, 1).toString(), QStringLiteral("insert"));
    EXPECT_EQ(audit.Value(1, 2).toString(), QStringLiteral("张敏"));

    // A change of the unit keeps its identifier and is audited as an update.
    u.id = unit;
    u.name = QStringLiteral("东方化工集团");
    EXPECT_EQ(SaveUnit(u), unit);
    EXPECT_EQ(
        db->Run(QStringLiteral("SELECT BAQ03 FROM BAQ1 WHERE BAQ01 = ?"), {unit}).Value(0, 0).toString(),
        QStringLiteral("东方化工集团"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE Operation = 'update'")), 1);
}

// Every refusal names the fault and writes nothing.
TEST_P(UnitsTest, RefusalsWriteNothing) {
    struct Case {
        Unit unit;
        const char* message;
    };
    const auto unit = [](auto change) {
        Unit u;
        change(u);
        return u;
    };
    const Case cases[] = {
        {unit([](Unit& u) {
             u.cls = 1;
             u.code = QStringLiteral("DW001");
         }),
         "编码不能重复"},
        {unit([](Unit& u) { u.code = QStringLiteral("  "); }), "编码不能为空."},
        {unit([](Unit& u) { u.name = QString(); }), "名称不能为空."},
        {unit([](Unit& u) { u.code = QStringLiteral("DWJG99"); }), "格式有误"},
        {unit([](Unit& u) { u.code = QStringLiteral("DWQY"); }), "格式有误"},
        {unit([](Unit& u) { u.cls = 99; }), "合约单位分类[99]不存在."},
        {unit([](Unit& u) { u.until = QStringLiteral("2026-12-13 09:30:00"); }), "有效日期不能早于创建日期."},
        {unit([](Unit& u) { u.postcode = QStringLiteral("3100001"); }), "邮编(BAQ11)的内容超过6个字符."},
        {unit([](Unit& u) { u.postcode = QStringLiteral("31000a"); }), "邮编[31000a]格式有误,请检查."},
    };
    const int before = Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1"));
    for (const Case& c : cases) {
        try {
            SaveUnit(c.unit);
            ADD_FAILURE() << c.message;
        } catch (const EDbError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.what();
        }
    }
    const std::tuple<qint64, qint64, const char*, const char*> classes[] = {
        {-1, 1, "DW", "编码不能为空."},       // the parent's code alone
        {-1, -1, "DWQY", "编码已经存在."},    // another class has it
        {-1, 1, "BX7", "格式有误"},           // not after the parent's code
        {2, 2, "DWQY", "上级分类不能"},       // its own parent
        {1, 2, "DW", "上级分类不能"},         // below itself
        {-1, 0, "QY1", "上级分类[0]不存在."}, // no class has parent 0: it would be orphaned
    };
    const int classCount = Count(QStringLiteral("SELECT COUNT(*) FROM BEC1"));
    for (const auto& [id, parent, code, message] : classes) {
        EXPECT_THROW(SaveClass(*db, id, parent, QString::fromLatin1(code), QString::fromUtf8(message)),
                     EDbError)
            << code;
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1")), before);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BEC1")), classCount);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit")), 0);
}

// Four desks save a unit with the same new code at once: one keeps it, the others are told the
// code is taken.
TEST_P(UnitsTest, TwoDesksCannotBothKeepACode) {
    constexpr int kDesks = 4;
    const DeskRace race = RaceDesks(kDesks, database->Settings(), [&](Connection& own, int desk) {
        Unit u;
        u.name = QStringLiteral("并发单位%1").arg(desk);
        SaveUnit(own, u);
    });
    EXPECT_TRUE(race.failures.isEmpty()) << race.failures.join(u'\n').toStdString();
    EXPECT_EQ(race.saved, 1);
    ASSERT_EQ(race.refusals.size(), kDesks - 1);
    for (const QString& refusal : race.refusals)
        EXPECT_TRUE(refusal.contains(QStringLiteral("编码不能重复"))) << refusal.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BAQ02 = 'DWQY77'")), 1);
}

// A class goes with its units, each deletion audited; a class with classes below it stays.
TEST_P(UnitsTest, AClassIsDeletedWithItsUnits) {
    EXPECT_THROW(Run(QStringLiteral("Exec QNpatient_BEC1_Delete :BEC01"), 1), EDbError);
    SaveUnit(Unit{});
    Run(QStringLiteral("Exec QNpatient_BEC1_Delete :BEC01"), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BEC1 WHERE BEC01 = 2")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BEC01 = 2")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE Operation = 'delete'")), 3);

    Run(QStringLiteral("Exec QNpatient_BAQ1_Delete :BAQ01"), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BAQ1 WHERE BAQ01 = 1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'BAQ1' AND Operation = "
                                   "'delete'")),
              3);
}

// The uniqueness scripts leave the record itself out.
TEST_P(UnitsTest, TheCodeScriptsLeaveTheRecordOut) {
    EXPECT_EQ(db->Run(Script(1149, {"'DW001'", "1"})).RowCount(), 0);
    EXPECT_EQ(db->Run(Script(1149, {"'DW001'", "-1"})).RowCount(), 1);
    EXPECT_EQ(db->Run(Script(1148, {"'DWQY'", "2"})).RowCount(), 0);
    EXPECT_EQ(db->Run(Script(1148, {"'DWQY'", "-1"})).RowCount(), 1);
}

QN_DB_TEST_SUITE(UnitsTest);

} // namespace
