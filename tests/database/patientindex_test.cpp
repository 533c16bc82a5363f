// The patient master index on the database: merging a duplicate registration into the kept
// patient (what moves, what is refused), undoing it, the black list, stopping a record, and the
// merge candidates of a column (whitelisted by the window, the value quoted).
#include "database/engine/query.h"
#include "database/procedures/audit.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "tests/support/testdatabase.h"

using namespace qndb;

#include <QThread>

namespace {

// Patient 1's duplicate, 101, owns one record in each table a merge moves: stay 901, deposit 7001,
// a black-list mark, a VAB1 row and a VAC1 row. That makes five records, matching the five audit
// rows expected after a merge.
class PatientIndexTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoHospital(*db);
        // Patient 1 registered again as 101, with a stay, a deposit, a black-list mark and a card.
        db->Run(
            QStringLiteral("INSERT INTO VAA1(VAA01, VAA05, ABW01, VAA15, VAA75) SELECT 101, VAA05, ABW01, "
                           "VAA15, VAA75 FROM VAA1 WHERE VAA01 = 1"));
        // Stay 901 has VAE26 filled, so the open-stays test's query does not count it. That test
        // clears VAE26 to reopen it.
        db->Run(
            QStringLiteral("INSERT INTO VAE1(VAE01, VAA01, VAA04, VAE11, VAE19, VAE26, VAE44) VALUES(901, "
                           "101, 'Z901', '2025-01-02 08:00:00', 1, '2025-01-09 08:00:00', 3)"));
        // Deposit 7001 belongs to 101 and points at stay 901 through VAA07.
        db->Run(QStringLiteral("INSERT INTO VBL1(VBL01, VBL02, VBL13, VBL14, VBL18, VBL19, VAA01, VAA07) "
                               "VALUES(7001, 'B7001', 5000000, '现金', '2025-01-02 09:00:00', "
                               "'2025-01-02 09:00:00', 101, 901)"));
        // The mark goes through the procedure, not an insert, so it has the same shape as real
        // marks.
        BlackList(101, QStringLiteral("欠费未结"), 0);
        db->Run(QStringLiteral("INSERT INTO VAB1(VAA01, VAB03, ChangedAt) VALUES(101, '公安局', ?)"),
                {QDateTime::currentDateTime()});
        db->Run(QStringLiteral("INSERT INTO VAC1(VAC01, VAA01, VAC11) VALUES(801, 101, ?)"),
                {QDateTime::currentDateTime()});
    }
    void Exec(const QString& sql, const QList<std::pair<const char*, QVariant>>& values) {
        Exec(*db, sql, values);
    }
    // The static overload takes a connection so the threaded test can run statements on its own
    // connections. A QString value is bound as text and anything else as an integer through
    // toLongLong, so non-integral numbers lose their fraction.
    static void Exec(Connection& on, const QString& sql,
                     const QList<std::pair<const char*, QVariant>>& values) {
        Query q(&on, true);
        q.SetSql(sql);
        for (const auto& [name, value] : values) {
            if (value.metaType().id() == QMetaType::QString)
                q.Parameters().ByName(QString::fromLatin1(name)).SetText(value.toString());
            else
                q.Parameters().ByName(QString::fromLatin1(name)).SetInteger(value.toLongLong());
        }
        q.Open();
    }
    // Type 0 sets a mark and type 1 takes it away, as the black-list test shows. The expiry date
    // is fixed far ahead.
    void BlackList(qint64 patient, const QString& memo, int type) {
        Exec(QStringLiteral(
                 "Exec QNPatient_VDF1_Update :VAA01 , :EmpId , :EmpName , :AMemo , :ExpiryDate , :Type"),
             {{"VAA01", patient},
              {"EmpId", 2},
              {"EmpName", QStringLiteral("张敏")},
              {"AMemo", memo},
              {"ExpiryDate", QStringLiteral("9999-12-31")},
              {"Type", type}});
    }
    // Each pair is a patient id and its selected flag. For example, {{101, 1}} gives
    // <Root><VAA1><Ie VAA01="101" selected="1"/></VAA1><OperInfo .../></Root>, and the OperInfo
    // user name is what the merge history records.
    static QString MergeXml(const QList<std::pair<qint64, int>>& rows) {
        QString xml = QStringLiteral("<Root><VAA1>");
        for (const auto& [id, selected] : rows)
            xml += QStringLiteral("<Ie VAA01=\"%1\" selected=\"%2\"/>").arg(id).arg(selected);
        return xml + QStringLiteral("</VAA1><OperInfo UserName=\"王芳\" HostName=\"WS-1\"/></Root>");
    }
    void Merge(qint64 kept, const QList<std::pair<qint64, int>>& rows) { Merge(*db, kept, rows); }
    static void Merge(Connection& on, qint64 kept, const QList<std::pair<qint64, int>>& rows) {
        Exec(on, QStringLiteral("Exec QNPatient_VAA1_Merage :VAA01 , :XML "),
             {{"VAA01", kept}, {"XML", MergeXml(rows)}});
    }
    // A cash deposit of 100 on the stay as the bill saves it.
    static void Deposit(Connection& on, qint64 patient, qint64 stay, const QString& billNo) {
        // Saves a deposit of 100 in cash through the prepayment procedure, with the bill number as
        // given. Only the patient, the stay and the bill number vary between calls.
        Exec(on,
             QStringLiteral(
                 "Declare @VBL01 int \r\nExec QNPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,"
                 ":VBL05,:VAA01,:VAA07,\r\n:BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,"
                 ":VBL19,:BCE01,:BCE02,\r\n:BCE03,:FAA01 , :FAF01 , :VBU01 , :MemberXml \r\n"
                 "Select @VBL01 as PriKey "),
             {{"VBL02", billNo},
              {"VBL03", QString()},
              {"VBL04", 4},
              {"VBL05", 0},
              {"VAA01", patient},
              {"VAA07", stay},
              {"BCK01", 2},
              {"BAQ03", QString()},
              {"BBO02", QString()},
              {"VBL11", QString()},
              {"VBL12", QString()},
              {"VBL13", QStringLiteral("100")},
              {"VBL14", QStringLiteral("现金")},
              {"VBL18", QStringLiteral("2025-01-03 10:00:00")},
              {"VBL19", QStringLiteral("2025-01-03 10:00:00")},
              {"BCE01", 2},
              {"BCE02", QStringLiteral("0101")},
              {"BCE03", QStringLiteral("张敏")},
              {"FAA01", 0},
              {"FAF01", 0},
              {"VBU01", 0},
              {"MemberXml", QString()}});
    }
    void Undo(qint64 kept) {
        Exec(QStringLiteral("Exec QNPatient_VAA1_MergeUndo :VAA01, :UserName"),
             {{"VAA01", kept}, {"UserName", QStringLiteral("admin")}});
    }
    // What each record of the index holds, to compare before and after.
    QString Snapshot() {
        // Each row of the six queries, ordered by key, becomes comma-joined text. Two equal
        // snapshots therefore mean the same owners, stop flags and merge links across the index.
        QString text;
        for (const char* sql :
             {"SELECT VAA01, VAA61, MergedInto FROM VAA1 ORDER BY VAA01",
              "SELECT VAE01, VAA01 FROM VAE1 ORDER BY VAE01", "SELECT VBL01, VAA01 FROM VBL1 ORDER BY VBL01",
              "SELECT VDF01, VAA01 FROM VDF1 ORDER BY VDF01", "SELECT VAA01, VAB03 FROM VAB1 ORDER BY VAA01",
              "SELECT VAC01, VAA01 FROM VAC1 ORDER BY VAC01"})
            for (const QVariantList& r : db->Run(QString::fromLatin1(sql)).rows) {
                for (const QVariant& v : r)
                    text += v.toString() + u',';
                text += u'\n';
            }
        return text;
    }
    qint64 Scalar(const QString& sql, const QVariantList& values = {}) {
        return db->Run(sql, values).Value(0, 0).toLongLong();
    }
};

TEST_P(PatientIndexTest, AMergeMovesTheDuplicatesRecordsAndAnUndoPutsThemBack) {
    const QString before = Snapshot();
    // 101 is ticked and merged into 1. Every record set up above must then belong to 1.
    Merge(1, {{101, 1}});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA01 FROM VAE1 WHERE VAE01 = 901")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA01 FROM VBL1 WHERE VBL01 = 7001")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VDF1 WHERE VAA01 = 1")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VAB1 WHERE VAA01 = 1")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA01 FROM VAC1 WHERE VAC01 = 801")), 1);
    // The merged-away record gets VAA61 2 and points at 1 through MergedInto.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA61 FROM VAA1 WHERE VAA01 = 101")), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MergedInto FROM VAA1 WHERE VAA01 = 101")), 1);
    // The kept patient's history tells who merged whom.
    const RowSet merges = db->Run(
        QStringLiteral("SELECT UserName, Workstation FROM VAA1_Merge WHERE VAA01 = 1 AND UndoneAt IS NULL"));
    ASSERT_EQ(merges.RowCount(), 1);
    EXPECT_EQ(merges.Value(0, 0).toString(), QStringLiteral("王芳"));
    // One audit row for each moved record (stay, deposit, black-list mark, identity card,
    // outpatient visit).
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE VAA01 = 1 AND Operation = 'update'")), 5);

    // The undo must restore the snapshot exactly, including 101's flag and link.
    Undo(1);
    EXPECT_EQ(Snapshot(), before);
    // The undo stamps UndoneAt on the history row rather than deleting it.
    EXPECT_FALSE(
        db->Run(QStringLiteral("SELECT UndoneAt FROM VAA1_Merge WHERE VAA01 = 1")).Value(0, 0).isNull());
    // A second undo finds no merge left open and throws.
    EXPECT_THROW(Undo(1), EDbError); // nothing left to undo
    EXPECT_TRUE(VerifyAudit(*db).ok);
}

TEST_P(PatientIndexTest, MergesThatWouldChainCircleOrDoNothingAreRefusedAndChangeNothing) {
    db->Run(QStringLiteral("INSERT INTO VAA1(VAA01, VAA05) VALUES(102, '王建国')"));
    // 102 merged into 1 lets the cases below cover a patient merged already and a kept patient
    // that was itself merged away.
    Merge(1, {{102, 1}}); // 102 is merged into 1 from here on
    const QString before = Snapshot();
    struct Case {
        const char* name;
        qint64 kept;
        QList<std::pair<qint64, int>> rows;
        const char* says;
    } cases[] = {
        {"nothing ticked", 1, {{101, 0}}, "请选择需要合并的病人记录！"},
        {"with himself", 1, {{1, 1}}, "自身"},
        {"merged already", 3, {{102, 1}}, "已经合并"},
        {"kept merged away", 102, {{101, 1}}, "被保留的病人信息存在合并记录."},
        {"kept by an earlier merge", 3, {{1, 1}}, "不能再被合并"},
        {"unknown patient", 1, {{999, 1}}, "不存在"},
        {"unknown kept", 999, {{101, 1}}, "当前没有要保留的病人！"},
    };
    // Each case must throw EDbError containing its fragment, and a case that does not throw fails
    // by name. The snapshot is compared after every case so that one case's partial change cannot
    // hide behind the next.
    for (const Case& c : cases) {
        try {
            Merge(c.kept, c.rows);
            ADD_FAILURE() << c.name;
        } catch (const EDbError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.says))) << c.name << ": " << e.what();
        }
        EXPECT_EQ(Snapshot(), before) << c.name;
    }
}

TEST_P(PatientIndexTest, AnUndoIsRefusedOnceARecordWasAddedToAMovedStay) {
    Merge(1, {{101, 1}});
    // Deposit 7002 lands on patient 1 on the moved stay after the merge. From then on the undo
    // cannot hand the stay back cleanly.
    db->Run(QStringLiteral(
        "INSERT INTO VBL1(VBL01, VBL02, VBL13, VBL14, VBL18, VBL19, VAA01, VAA07) "
        "VALUES(7002, 'B7002', 100, '现金', '2025-02-01 09:00:00', '2025-02-01 09:00:00', 1, 901)"));
    const QString before = Snapshot();
    try {
        Undo(1);
        ADD_FAILURE() << "undone";
    } catch (const EDbError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("不能撤销合并"))) << e.what();
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(PatientIndexTest, TheBlackListMarkStandsUntilTakenAway) {
    // Returns the patient's latest VDF1 row only when its VDF02 is 0. An empty result therefore
    // means the latest row was not a mark.
    const auto mark = [&](qint64 patient) {
        return db->Run(
            QStringLiteral("SELECT f.VFD10, f.DoStyle FROM VDF1 f WHERE f.VAA01 = ? AND f.VDF02 = 0 "
                           "AND f.VDF01 = (SELECT MAX(x.VDF01) FROM VDF1 x WHERE x.VAA01 = f.VAA01)"),
            {patient});
    };
    // The memo holds a quote, a percent sign and a double dash, and must come back verbatim.
    BlackList(3, QStringLiteral("O'Brien 说: 50% -- 欠费"), 0);
    ASSERT_EQ(mark(3).RowCount(), 1);
    EXPECT_EQ(mark(3).Value(0, 0).toString(), QStringLiteral("O'Brien 说: 50% -- 欠费"));
    // Taking the mark away adds a second row rather than deleting the first.
    BlackList(3, QStringLiteral("已结清"), 1);
    EXPECT_TRUE(mark(3).IsEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VDF1 WHERE VAA01 = 3")), 2); // both kept
    // A blank memo and an unknown patient are both refused.
    EXPECT_THROW(BlackList(3, QStringLiteral("  "), 0), EDbError);
    EXPECT_THROW(BlackList(999, QStringLiteral("x"), 0), EDbError);
}

TEST_P(PatientIndexTest, AStoppedRecordCannotBeStoppedAgain) {
    // Stopping sets VAA61 to 1, and a second stop on the same record throws.
    Exec(QStringLiteral("Exec QNPatient_VAA1_Stop :VAA01"), {{"VAA01", 3}});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA61 FROM VAA1 WHERE VAA01 = 3")), 1);
    EXPECT_THROW(Exec(QStringLiteral("Exec QNPatient_VAA1_Stop :VAA01"), {{"VAA01", 3}}), EDbError);
}

// A deposit saved on the merged patient's stay while the merge runs, in either order: it moves with
// the stay (the merge waited for it) or is refused (it waited for the merge); never left with the
// old patient on a stay now the other's.
TEST_P(PatientIndexTest, ADepositDuringAMergeMovesWithTheStayOrIsRefused) {
    // Only PostgreSQL runs this test, because the other backends allow one writer at a time.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "one writer at a time";
    // Counts deposits on stay 901 that belong to anyone but patient 1. Both orders must leave
    // none.
    const auto onlyKept = [&] {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VAA07 = 901 AND VAA01 <> 1"));
    };
    {
        // The merge first: the deposit waits for it, then finds the stay another's.
        std::unique_ptr<Connection> merging = database->Connect();
        // The merge runs inside an open transaction, which holds its changes uncommitted until
        // Commit.
        merging->Begin();
        Merge(*merging, 1, {{101, 1}});
        QString refusal;
        // The deposit runs in its own thread on its own connection, so it contends with the
        // uncommitted merge.
        QThread* desk = QThread::create([&] {
            std::unique_ptr<Connection> own = database->Connect();
            try {
                Deposit(*own, 101, 901, QStringLiteral("M1"));
            } catch (const EDbError& e) {
                refusal = e.Message();
            }
        });
        desk->start();
        // After 300 ms the deposit thread must still be running, blocked behind the merge.
        // Committing then releases it.
        QThread::msleep(300);
        EXPECT_FALSE(desk->isFinished()) << "the deposit did not wait for the merge";
        merging->Commit();
        // The thread is joined before it is deleted and before its refusal text is read.
        desk->wait();
        delete desk;
        EXPECT_EQ(refusal, QStringLiteral("就诊记录[901]不属于病人[101]."));
        EXPECT_EQ(onlyKept(), 0);
    }
    // The undo returns stay 901 to 101 for the reverse order.
    Undo(1);
    {
        // The deposit first: the merge waits for it and moves it with the stay.
        std::unique_ptr<Connection> desk = database->Connect();
        desk->Begin();
        // The deposit stays uncommitted while the merge thread starts.
        Deposit(*desk, 101, 901, QStringLiteral("M2"));
        QString failure;
        QThread* merge = QThread::create([&] {
            std::unique_ptr<Connection> own = database->Connect();
            try {
                Merge(*own, 1, {{101, 1}});
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
        });
        merge->start();
        QThread::msleep(300);
        EXPECT_FALSE(merge->isFinished()) << "the merge did not wait for the deposit";
        desk->Commit();
        merge->wait();
        delete merge;
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        EXPECT_EQ(onlyKept(), 0);
        // The deposit saved first moved with the stay to patient 1.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL02 = 'M2' AND VAA01 = 1")), 1);
    }
    // And the undo gives everything back, the deposit too.
    Undo(1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA01 FROM VBL1 WHERE VBL02 = 'M2'")), 101);
}

// A stopped record merged and the merge undone is stopped again; the audit says what it was.
TEST_P(PatientIndexTest, UndoingTheMergeOfAStoppedRecordLeavesItStopped) {
    // 101 is stopped before the merge.
    db->Run(QStringLiteral("UPDATE VAA1 SET VAA61 = 1 WHERE VAA01 = 101"));
    Merge(1, {{101, 1}});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA61 FROM VAA1 WHERE VAA01 = 101")), 2);
    // Reads the latest audit row for record 101, the one the merge wrote.
    const QString merged =
        db->Run(QStringLiteral("SELECT Changes FROM Sys_Audit WHERE TableName = 'VAA1' AND "
                               "RecordKey = '101' ORDER BY AuditID DESC LIMIT 1"))
            .Value(0, 0)
            .toString();
    // The merge's audit row holds VAA61's old and new values, "1" then "2".
    EXPECT_TRUE(merged.contains(QStringLiteral("\"VAA61\":[\"1\",\"2\"]"))) << merged.toStdString();
    Undo(1);
    // The undo restores the stopped flag 1 rather than clearing it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA61 FROM VAA1 WHERE VAA01 = 101")), 1);
}

// A record merged away is neither marked nor edited.
TEST_P(PatientIndexTest, ARecordMergedAwayIsNotMarkedOrEdited) {
    Merge(1, {{101, 1}});
    // The mark count is taken beforehand to show the refused mark added no row.
    const int marks = int(Scalar(QStringLiteral("SELECT COUNT(*) FROM VDF1")));
    try {
        BlackList(101, QStringLiteral("欠费"), 0);
        ADD_FAILURE() << "marked a record merged away";
    } catch (const EDbError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("病人[101]已经合并到病人[1]，不能标记."));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VDF1")), marks);
    try {
        // This is the editor's save batch, sent directly, for the merged-away id 101. It must be
        // refused, naming the patient it was merged into.
        Exec(QStringLiteral("Declare @Id integer \nset @id =101\nExec QNPatient_VAA1_Update :XML,@Id out  "
                            ",:State, :lVip, :lVBM04, :lBCE01 \nSelect @Id As VAA01"),
             {{"XML", QStringLiteral("<Root><VAA><Ie VAA05=\"改名\"/></VAA></Root>")},
              {"State", 0},
              {"lVip", 0},
              {"lVBM04", 0},
              {"lBCE01", 2}});
        ADD_FAILURE() << "edited a record merged away";
    } catch (const EDbError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("病人[101]已经合并到病人[1]，不能修改."));
    }
}

// Two stays not yet discharged would become one patient's: the merge is refused, naming both.
TEST_P(PatientIndexTest, AMergeThatWouldLeaveTwoOpenStaysIsRefused) {
    // The query counts as open any stay with no VAE26 whose VAE44 is not 5.
    const qint64 open =
        Scalar(QStringLiteral("SELECT COUNT(*) FROM VAE1 WHERE VAA01 = 1 AND VAE26 IS NULL AND "
                              "VAE44 <> 5"));
    ASSERT_EQ(open, 1);
    // Reopening stay 901 gives 101 an open stay alongside patient 1's.
    db->Run(QStringLiteral("UPDATE VAE1 SET VAE26 = NULL, VAE44 = 1 WHERE VAE01 = 901"));
    const QString before = Snapshot();
    try {
        Merge(1, {{101, 1}});
        ADD_FAILURE() << "merged two open stays";
    } catch (const EDbError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("合并后的病人将有多个未出院的住院记录")))
            << e.what();
        // The refusal names the duplicate's stay with its number, Z901.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("901(住院号Z901)"))) << e.what();
    }
    EXPECT_EQ(Snapshot(), before);
}

QN_DB_TEST_SUITE(PatientIndexTest);

} // namespace
