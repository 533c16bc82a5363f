// The registration save in the database: a new or known patient and the visit in one
// transaction, inpatient numbers drawn by the database and unique across workstations, and
// refusals that write nothing.
#include "database/engine/query.h"
#include "database/procedures/audit.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "tests/support/concurrently.h"
#include "tests/support/testdatabase.h"

#include <QMutex>
#include <QSet>
#include <QThread>

using namespace qndb;

namespace {

const char* const kSave =
    "Exec QNPatient_VAE1_Update :Xml, :PriKey out, :VBL01 out, :DiagId, :EmpId, :EmpDept, :FAA01,\r\n"
    ":EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , \r\n"
    " :VAA01 out, :VAA04 out, :VBO01 out , :ATTRS , :ATTRS_Patient";

struct Saved {
    qint64 visit = 0;
    qint64 patient = 0;
    QString number;
};

class VisitSaveTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoOrganisation(*db);
        SeedDictionaries(*db);
        SeedDemoPatients(*db);
    }

    // The record XML of a registration: the attributes given, on /Root/VAE1/Item.
    static QString Xml(const QList<std::pair<QString, QString>>& fields) {
        QString item;
        for (const auto& [name, value] : fields)
            item += QStringLiteral(" %1=\"%2\"").arg(name, value.toHtmlEscaped());
        return QStringLiteral("<Root><VAE1><Item%1/></VAE1></Root>").arg(item);
    }
    static QList<std::pair<QString, QString>> NewPatient(const QString& name) {
        return {{"VAA01", "0"},
                {"VAE01", "0"},
                {"VAA05", name},
                {"ABW01", "1"},
                {"VAE46", "40"},
                {"AAU01", "Y"},
                {"VAA12", "1984-06-01 00:00:00:000"},
                {"BDP02", "普通病人"},
                {"VAE04", "0"},
                {"VAE44", "1"},
                {"BCK01B", "4"},
                {"BCK01A", "8"},
                {"VAE11", "2024-06-01 10:00:00:000"},
                {"VAE68", "王某"},
                {"VAE64", "13800000000"},
                {"VAE62", "北京市朝阳区1号"}};
    }

    Saved Save(Connection& c, const QString& xml, int length = 8,
               const QString& prefix = QStringLiteral("ZY")) {
        Query q(&c, true);
        q.SetSql(QString::fromLatin1(kSave));
        q.Parameters().ByName("Xml").SetText(xml);
        q.Parameters().ByName("DiagId").SetInteger(0);
        q.Parameters().ByName("EmpId").SetInteger(2);
        q.Parameters().ByName("EmpDept").SetInteger(2);
        q.Parameters().ByName("FAA01").SetInteger(0);
        q.Parameters().ByName("EmpCode").SetText(QStringLiteral("0101"));
        q.Parameters().ByName("EmpName").SetText(QStringLiteral("张敏"), 20);
        q.Parameters().ByName("WorkStation").SetInteger(4);
        q.Parameters().ByName("WardNoLen").SetInteger(length);
        q.Parameters().ByName("WarNoPre").SetText(prefix);
        q.Parameters().ByName("ATTRS").SetText(QString());
        q.Parameters().ByName("ATTRS_Patient").SetText(QString());
        q.Execute();
        return {q.Parameters().ByName("PriKey").value.toLongLong(),
                q.Parameters().ByName("VAA01").value.toLongLong(),
                q.Parameters().ByName("VAA04").value.toString()};
    }
    Saved Save(const QString& xml, int length = 8, const QString& prefix = QStringLiteral("ZY")) {
        return Save(*db, xml, length, prefix);
    }
    int Count(const char* table) {
        return db->Run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .Value(0, 0)
            .toInt();
    }
    // Expects the save refused with the text, and nothing written.
    void ExpectRefused(const QString& xml, const QString& text) {
        const int patients = Count("VAA1");
        const int visits = Count("VAE1");
        try {
            Save(xml);
            ADD_FAILURE() << "saved: " << xml.toStdString();
        } catch (const EDbError& e) {
            EXPECT_EQ(e.Message(), text);
        }
        EXPECT_EQ(Count("VAA1"), patients);
        EXPECT_EQ(Count("VAE1"), visits);
    }
};

TEST_P(VisitSaveTest, ANewPatientGetsAnIdAVisitAndAnInpatientNumber) {
    const Saved saved = Save(Xml(NewPatient(QStringLiteral("孙立新"))));
    EXPECT_GT(saved.patient, 7); // after the demo patients
    EXPECT_GT(saved.visit, 0);
    EXPECT_EQ(saved.number, QStringLiteral("ZY000001"));
    const RowSet patient = db->Run(
        QStringLiteral("SELECT VAA05, VAA04, VAA10, VAA35, VAA33, VAA40, VAA12 FROM VAA1 WHERE VAA01 = ?"),
        {saved.patient});
    ASSERT_FALSE(patient.IsEmpty());
    EXPECT_EQ(patient.Value(0, "VAA05").toString(), QStringLiteral("孙立新"));
    EXPECT_EQ(patient.Value(0, "VAA04").toString(), saved.number);
    EXPECT_EQ(patient.Value(0, "VAA10").toInt(), 40);               // from the visit's age
    EXPECT_EQ(patient.Value(0, "VAA35").toString(), "13800000000"); // the visit's codes for the patient's
    EXPECT_EQ(patient.Value(0, "VAA40").toString(), QStringLiteral("王某"));
    const RowSet visit = db->Run(
        QStringLiteral(
            "SELECT VAA01, VAA04, VAE19, BCK01A, BCK01B, VAE44, BCE03E, VAE11 FROM VAE1 WHERE VAE01 = ?"),
        {saved.visit});
    EXPECT_EQ(visit.Value(0, "VAA01").toLongLong(), saved.patient);
    EXPECT_EQ(visit.Value(0, "VAA04").toString(), saved.number);
    EXPECT_EQ(visit.Value(0, "VAE19").toInt(), 1);
    EXPECT_EQ(visit.Value(0, "BCK01A").toInt(), 8);
    EXPECT_EQ(visit.Value(0, "BCE03E").toString(), QStringLiteral("张敏"));
    EXPECT_EQ(ToDateTime(visit.Value(0, "VAE11")), QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
}

TEST_P(VisitSaveTest, AKnownPatientKeepsHisNumberFromStayToStay) {
    auto fields = NewPatient(QStringLiteral("王建国"));
    fields[0].second = QStringLiteral("1"); // demo patient 1
    const Saved first = Save(Xml(fields));
    EXPECT_EQ(first.patient, 1);
    // A second stay while the first is open is refused; after the discharge it is his next stay.
    ExpectRefused(Xml(fields), QStringLiteral("该病人已经登记！"));
    db->Run(QStringLiteral("UPDATE VAE1 SET VAE26 = VAE11 WHERE VAE01 = ?"), {first.visit});
    const Saved second = Save(Xml(fields));
    EXPECT_NE(second.visit, first.visit);
    EXPECT_EQ(second.number, first.number);
    EXPECT_EQ(
        db->Run(QStringLiteral("SELECT VAE19 FROM VAE1 WHERE VAE01 = ?"), {second.visit}).Value(0, 0).toInt(),
        2);
    // The visit again by its id: changed, not added.
    fields[1].second = QString::number(second.visit);
    fields.append({QStringLiteral("VAE83"), QStringLiteral("改为外科病区")});
    for (auto& field : fields)
        if (field.first == QLatin1String("BCK01A"))
            field.second = QStringLiteral("9");
    EXPECT_EQ(Save(Xml(fields)).visit, second.visit);
    EXPECT_EQ(Count("VAE1"), 2);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT BCK01A FROM VAE1 WHERE VAE01 = ?"), {second.visit})
                  .Value(0, 0)
                  .toInt(),
              9);
}

// Length and prefix of parameters 109 and 110: the serial is padded so the number has the length;
// each prefix counts on its own, and a number typed by hand earlier is passed over.
TEST_P(VisitSaveTest, NumbersFollowLengthAndPrefix) {
    EXPECT_EQ(Save(Xml(NewPatient(QStringLiteral("甲"))), 1, QString()).number, QStringLiteral("1"));
    EXPECT_EQ(Save(Xml(NewPatient(QStringLiteral("乙"))), 6, QString()).number, QStringLiteral("000002"));
    EXPECT_EQ(Save(Xml(NewPatient(QStringLiteral("丙"))), 6, QStringLiteral("LG")).number,
              QStringLiteral("LG0001"));
    auto typed = NewPatient(QStringLiteral("丁"));
    typed.append({QStringLiteral("VAA04"), QStringLiteral("000003")});
    EXPECT_EQ(Save(Xml(typed)).number, QStringLiteral("000003"));
    EXPECT_EQ(Save(Xml(NewPatient(QStringLiteral("戊"))), 6, QString()).number, QStringLiteral("000004"));
}

TEST_P(VisitSaveTest, RefusalsSayWhyAndWriteNothing) {
    const Saved held = Save(Xml(NewPatient(QStringLiteral("孙立新"))));
    auto taken = NewPatient(QStringLiteral("另一人"));
    taken.append({QStringLiteral("VAA04"), held.number});
    ExpectRefused(Xml(taken), QStringLiteral("住院号[%1]已经使用，请重新生成！").arg(held.number));

    struct Case {
        const char* field;
        const char* value;
        const char* text;
    } cases[] = {
        {"BCK01A", "99", "入院病区[99]不存在."},
        {"BCK01A", "4", "入院病区[4]不存在."}, // a department, not a ward
        {"BCK01B", "8", "入院科室[8]不存在."},
        {"VAE11", "2024-13-01", "入院时间(VAE11)的值[2024-13-01]不是有效的日期."},
        {"VAE46", "四十", "年龄(VAE46)的值[四十]不是整数."},
        {"VAA05", "", "姓名(VAA05)不能为空."},
        {"VAA01", "999", "病人[999]不存在."},
        {"VAE01", "999", "就诊记录[999]不存在."},
    };
    for (const Case& c : cases) {
        auto fields = NewPatient(QStringLiteral("孙立新"));
        for (auto& field : fields)
            if (field.first == QLatin1String(c.field))
                field.second = QString::fromUtf8(c.value);
        if (QLatin1String(c.field) == QLatin1String("VAE01"))
            fields[0].second = QString::number(held.patient);
        SCOPED_TRACE(c.field);
        ExpectRefused(Xml(fields), QString::fromUtf8(c.text));
    }
    ExpectRefused(QStringLiteral("<Root><VAA/></Root>"), QStringLiteral("入院登记XML中没有VAE1记录."));

    // A record merged away takes no registration.
    db->Run(QStringLiteral("UPDATE VAA1 SET VAA61 = 2, MergedInto = ? WHERE VAA01 = ?"),
            {held.patient + 1000, held.patient});
    auto merged = NewPatient(QStringLiteral("孙立新"));
    merged[0].second = QString::number(held.patient);
    ExpectRefused(
        Xml(merged),
        QStringLiteral("病人[%1]已经合并到病人[%2]，不能登记.").arg(held.patient).arg(held.patient + 1000));
}

// An admission certificate is registered once, and only into a stay of the patient it was issued
// to; a refused save leaves it open.
TEST_P(VisitSaveTest, ACertificateIsUsedOnceByItsOwnPatient) {
    ASSERT_TRUE(SeedDemoCertificates(*db)); // outpatient visit 1 is patient 3's
    const auto stayOf = [](int patient, int outpatientVisit) {
        auto fields = NewPatient(QStringLiteral("李晓燕"));
        fields[0].second = QString::number(patient);
        fields.append({QStringLiteral("VAC01"), QString::number(outpatientVisit)});
        return Xml(fields);
    };
    ExpectRefused(stayOf(4, 1), QStringLiteral("门诊就诊记录[1]不属于病人[4]."));
    ExpectRefused(stayOf(3, 99), QStringLiteral("门诊就诊记录[99]不存在."));
    const auto usedBy = [&] {
        return db->Run(QStringLiteral("SELECT VAE01 FROM VAC1_Certificate WHERE VAC01 = 1")).Value(0, 0);
    };
    EXPECT_TRUE(usedBy().isNull());

    const Saved saved = Save(stayOf(3, 1));
    EXPECT_EQ(usedBy().toLongLong(), saved.visit);
    EXPECT_EQ(
        db->Run(QStringLiteral("SELECT VAC01 FROM VAE1 WHERE VAE01 = ?"), {saved.visit}).Value(0, 0).toInt(),
        1);
    // Discharged, he may come again, but not on the certificate already used.
    db->Run(QStringLiteral("UPDATE VAE1 SET VAE26 = VAE11 WHERE VAE01 = ?"), {saved.visit});
    ExpectRefused(stayOf(3, 1),
                  QStringLiteral("门诊就诊记录[1]的住院证已经登记(就诊记录[%1]).").arg(saved.visit));
    // Changing the stay later does not use the certificate again.
    auto change = NewPatient(QStringLiteral("李晓燕"));
    change[0].second = QStringLiteral("3");
    change[1].second = QString::number(saved.visit);
    change.append({QStringLiteral("VAC01"), QStringLiteral("1")});
    EXPECT_EQ(Save(Xml(change)).visit, saved.visit);
}

TEST_P(VisitSaveTest, TheSiteHooksPassByDefault) {
    Query before(db.get(), true);
    before.SetSql(
        QStringLiteral("Exec QNInterface_InHosRegistration_Before :Xml , :VAE01, :AType , :DoStyle out , "
                       ":MsgInfo out "));
    before.Parameters().ByName("Xml").SetText(Xml(NewPatient(QStringLiteral("孙立新"))));
    before.Parameters().ByName("VAE01").SetInteger(0);
    before.Parameters().ByName("AType").SetInteger(1);
    before.Execute();
    EXPECT_EQ(before.Parameters().ByName("DoStyle").value.toInt(), 0);
    EXPECT_TRUE(before.Parameters().ByName("MsgInfo").value.toString().isEmpty());
    Query after(db.get(), true);
    after.SetSql(QStringLiteral("Exec QNInterface_HpRegistration_After :VAE01 , :Status "));
    after.Parameters().ByName("VAE01").SetInteger(1);
    after.Parameters().ByName("Status").SetInteger(0);
    EXPECT_NO_THROW(after.Execute());
}

TEST_P(VisitSaveTest, TheIdentityCardIsKeptWithThePatient) {
    const auto save = [&](qint64 patient, const QString& validTo) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral("Exec QNPatient_VAB1_Update :VAA01 , :VAB02 , :VAB03 , :VAB04, :VAB05"));
        q.Parameters().ByName("VAA01").SetInteger(patient);
        q.Parameters().ByName("VAB02").Set(QByteArray("photo"), FieldType::Blob);
        q.Parameters().ByName("VAB03").SetText(QStringLiteral("公安局"));
        q.Parameters().ByName("VAB04").SetText(QStringLiteral("2015-01-01"));
        q.Parameters().ByName("VAB05").SetText(validTo);
        q.Execute();
    };
    save(1, QStringLiteral("2035-01-01"));
    save(1, QStringLiteral("2036-01-01")); // the latest card replaces the one kept
    const RowSet kept = db->Run(QStringLiteral("SELECT VAB02, VAB05 FROM VAB1 WHERE VAA01 = 1"));
    ASSERT_EQ(kept.RowCount(), 1);
    EXPECT_EQ(kept.Value(0, 0).toByteArray(), QByteArray("photo"));
    EXPECT_EQ(ToDateTime(kept.Value(0, 1)).date(), QDate(2036, 1, 1));
    EXPECT_THROW(save(999, QStringLiteral("2035-01-01")), EDbError);
    EXPECT_THROW(save(1, QStringLiteral("长期")), EDbError);
    EXPECT_EQ(
        ToDateTime(db->Run(QStringLiteral("SELECT VAB05 FROM VAB1 WHERE VAA01 = 1")).Value(0, 0)).date(),
        QDate(2036, 1, 1)); // a refused card changes nothing
}

// The demo stays hold numbers 1 and 2: the next registration's number passes over them.
TEST_P(VisitSaveTest, DemoStaysTakeTheirNumbersAndTheNextOneGoesOn) {
    EXPECT_TRUE(SeedDemoVisits(*db));
    EXPECT_FALSE(SeedDemoVisits(*db));
    EXPECT_EQ(Count("VAE1"), 2);
    const Saved saved = Save(Xml(NewPatient(QStringLiteral("孙立新"))), 1, QString());
    EXPECT_EQ(saved.number, QStringLiteral("3"));
    EXPECT_EQ(saved.visit, 3);
}

// Workstations registering at the same moment never share an inpatient number (the full figure,
// 16 × 200 on PostgreSQL, is in the benchmarks).
TEST_P(VisitSaveTest, ConcurrentRegistrationsGetDistinctNumbers) {
    constexpr int kClients = 4;
    constexpr int kSaves = 25;
    QList<QString> numbers;
    QMutex mutex;
    const QStringList failures = RunConcurrently(kClients, [&](int c) {
        Connection own(database->Settings());
        own.Open();
        for (int i = 0; i < kSaves; ++i) {
            const Saved saved = Save(own, Xml(NewPatient(QStringLiteral("病人%1-%2").arg(c).arg(i))));
            QMutexLocker lock(&mutex);
            numbers.append(saved.number);
        }
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(numbers.size(), kClients * kSaves);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_EQ(Count("VAE1"), kClients * kSaves);
}

// Two desks registering one known patient at once: one stay, the other desk told he is registered.
TEST_P(VisitSaveTest, ConcurrentRegistrationsOfOnePatientGiveOneStay) {
    auto fields = NewPatient(QStringLiteral("王建国"));
    fields[0].second = QStringLiteral("1");
    const QString xml = Xml(fields);
    const int before = Count("VAE1");
    const QStringList failures = RunConcurrently(4, [&](int) {
        Connection own(database->Settings());
        own.Open();
        Save(own, xml);
    });
    EXPECT_EQ(Count("VAE1"), before + 1);
    EXPECT_EQ(failures.size(), 3);
    for (const QString& failure : failures)
        EXPECT_TRUE(failure.contains(QStringLiteral("该病人已经登记！"))) << failure.toStdString();
}

// A registration leaves its audit rows: the new patient and visit, then only what a second save
// changed.
TEST_P(VisitSaveTest, ARegistrationLeavesItsAuditRows) {
    QList<std::pair<QString, QString>> fields = NewPatient(QStringLiteral("孙立新"));
    const Saved saved = Save(Xml(fields));
    const RowSet first =
        db->Run(QStringLiteral("SELECT TableName, Operation, Changes FROM Sys_Audit ORDER BY AuditID"));
    ASSERT_EQ(first.RowCount(), 2);
    EXPECT_EQ(first.Value(0, "TableName").toString(), QStringLiteral("VAA1"));
    EXPECT_TRUE(first.Value(0, "Changes").toString().contains(QStringLiteral("孙立新")));
    EXPECT_EQ(first.Value(1, "TableName").toString(), QStringLiteral("VAE1"));
    EXPECT_EQ(first.Value(1, "Operation").toString(), QStringLiteral("insert"));

    for (auto& [name, value] : fields) {
        if (name == QLatin1String("VAA01"))
            value = QString::number(saved.patient);
        if (name == QLatin1String("VAE01"))
            value = QString::number(saved.visit);
        if (name == QLatin1String("VAE68"))
            value = QStringLiteral("李某");
    }
    Save(Xml(fields));
    const RowSet second = db->Run(QStringLiteral(
        "SELECT TableName, Operation, Changes FROM Sys_Audit WHERE AuditID > 2 ORDER BY AuditID"));
    // The contact is the patient's too; nothing else changed.
    ASSERT_EQ(second.RowCount(), 2);
    EXPECT_EQ(second.Value(0, "Changes").toString(), QStringLiteral("{\"VAA40\":[\"王某\",\"李某\"]}"));
    EXPECT_EQ(second.Value(1, "Operation").toString(), QStringLiteral("update"));
    EXPECT_EQ(second.Value(1, "Changes").toString(), QStringLiteral("{\"VAE68\":[\"王某\",\"李某\"]}"));
    EXPECT_TRUE(VerifyAudit(*db).ok);
}

QN_DB_TEST_SUITE(VisitSaveTest);

} // namespace
