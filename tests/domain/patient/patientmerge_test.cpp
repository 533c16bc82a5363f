// Folding a duplicate registration into the kept patient through the merge window's rules: the
// candidates by a match (the column whitelisted, the value a literal), the swap, the checks, the
// XML sent (golden), and the merge itself.
#include "package/core/qnapplication.h"
#include "package/features/patient/patientmerge.h"
#include "tests/domain/patient/patientindexfixture.h"

#include <QFile>

namespace {

// Each test starts with patient 1 loaded as the kept patient and two extra registrations, 101 and
// 102, made from it by Duplicate. The tests below rely on both of them matching patient 1 by name
// and by identity number.
class PatientMergeTest : public PatientIndexDeskTest {
protected:
    void SetUp() override {
        PatientIndexDeskTest::SetUp();
        Duplicate(1, 101);
        Duplicate(1, 102);
        merge.LoadConditions();
        merge.LoadKept(1);
    }
    // Reads the ids in the candidates' row order, so an equality check on the result also checks
    // the order. The column is looked up by the merge's own id column name rather than a literal.
    QList<qint64> CandidateIds() {
        QList<qint64> ids;
        TMemTable& c = merge.Candidates();
        const int id = c.FieldIndex(QString::fromUtf8(TPatientMerge::PatientIdColumn));
        for (int i = 0; i < c.RowCount(); ++i)
            ids.append(c.RowValue(i, id).toLongLong());
        return ids;
    }
    // Marks one candidate for the merge by setting its "selected" field through an edit and post.
    // If the id is not among the candidates, ASSERT_TRUE ends this helper, and the test goes on
    // with nothing ticked.
    void Tick(qint64 patient) {
        TMemTable& c = merge.Candidates();
        ASSERT_TRUE(c.Locate(QString::fromUtf8(TPatientMerge::PatientIdColumn), patient));
        c.Edit();
        c.FieldByName(QStringLiteral("selected")).SetValue(1);
        c.Post();
    }

    TPatientMerge merge;
};

// Reads a golden file from the source tree, trimmed so that a trailing newline in the file does
// not break the comparison. If the file cannot be opened, a failure is recorded and an empty text
// is compared.
QString Golden(const char* name) {
    QFile file(QStringLiteral(QN_TEST_SOURCE_DIR "/tests/domain/patient/golden/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll()).trimmed();
}

// Matches go by a condition's display name. "姓名" and "身份证号" each find both duplicates in ascending
// id order, and an empty name raises EQnError.
TEST_P(PatientMergeTest, ASmartMatchOnTheNameFindsTheOtherRegistrations) {
    EXPECT_EQ(merge.KeptId(), 1);
    merge.SmartMatch(QStringLiteral("姓名"));
    EXPECT_EQ(CandidateIds(), (QList<qint64>{101, 102}));
    merge.SmartMatch(QStringLiteral("身份证号"));
    EXPECT_EQ(CandidateIds(), (QList<qint64>{101, 102}));
    EXPECT_THROW(merge.SmartMatch(QString()), EQnError);
}

TEST_P(PatientMergeTest, OnlyTheListedColumnsAreMatchedAndValuesStayLiterals) {
    // Any column outside the merge's list is refused: the raw column VAA05 and texts that would
    // widen a quoted identifier.
    for (const char* column : {"VAA05", "\"姓名\" = \"姓名\" OR 1", "姓名\" OR \"1\"=\"1"})
        EXPECT_THROW(merge.LoadCandidates(QString::fromUtf8(column), QStringLiteral("王建国")), EQnError)
            << column;
    // A kept patient whose name is an injection finds the literal namesake only.
    const QString odd = QStringLiteral("王' OR '1'='1");
    // The odd name goes in as a bound value. It is given to the kept patient and to 102 only, so
    // 101 no longer shares the kept name.
    Db().Run(QStringLiteral("UPDATE VAA1 SET VAA05 = ? WHERE VAA01 IN (1, 102)"), {odd});
    merge.LoadKept(1);
    merge.SmartMatch(QStringLiteral("姓名"));
    EXPECT_EQ(CandidateIds(), QList<qint64>{102});
    // Typed values are compared as whole literals. A quote, a lone "%" or a "王%" pattern matches
    // no registration.
    for (const char* typed : {"' or 1=1 --", "%", "王%"}) {
        merge.LoadCandidates(QStringLiteral("姓名"), QString::fromUtf8(typed));
        EXPECT_TRUE(CandidateIds().isEmpty()) << typed;
    }
}

TEST_P(PatientMergeTest, TheMergeSendsEveryCandidateAndFoldsTheTickedOnes) {
    merge.SmartMatch(QStringLiteral("姓名"));
    // With candidates listed but none ticked, the merge is refused. Ticking one clears the
    // refusal.
    EXPECT_EQ(merge.MergeRefusal(), QStringLiteral("请选择需要合并的病人记录！"));
    Tick(102);
    EXPECT_TRUE(merge.MergeRefusal().isEmpty());
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    const QString xml = merge.MergeXml(*doc);
    // Only the text before the <OperInfo element is held to the golden file.
    EXPECT_EQ(xml.left(xml.indexOf(QStringLiteral("<OperInfo"))), Golden("merge.xml")) << xml.toStdString();
    merge.Merge(QString());
    // Only the ticked candidate 102 is folded into 1. The unticked 101 keeps VAA61 at 0, and a
    // VAA1_Merge row for the kept patient records the user name.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MergedInto FROM VAA1 WHERE VAA01 = 102")).toLongLong(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA61 FROM VAA1 WHERE VAA01 = 101")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UserName FROM VAA1_Merge WHERE VAA01 = 1")).toString(),
              QStringLiteral("王芳"));
}

TEST_P(PatientMergeTest, ASwapMakesTheCandidateTheKeptPatient) {
    // Swap needs a current candidate, so before any match it raises.
    EXPECT_THROW(merge.Swap(), EQnError); // no candidates yet
    merge.SmartMatch(QStringLiteral("姓名"));
    ASSERT_TRUE(merge.Candidates().Locate(QString::fromUtf8(TPatientMerge::PatientIdColumn), 101));
    // The located candidate 101 becomes the kept patient, and the old kept patient 1 is appended
    // after 102, unticked.
    merge.Swap();
    EXPECT_EQ(merge.KeptId(), 101);
    EXPECT_EQ(CandidateIds(), (QList<qint64>{102, 1}));
    EXPECT_EQ(merge.Candidates().FieldByName(QStringLiteral("selected")).AsInteger(), 0);
    // A candidate merged already cannot be kept.
    Db().Run(QStringLiteral("UPDATE VAA1 SET MergedInto = 5, VAA61 = 2 WHERE VAA01 = 102"));
    // The match is run again so the candidates carry the MergedInto just written for 102.
    merge.SmartMatch(QStringLiteral("姓名"));
    ASSERT_TRUE(merge.Candidates().Locate(QString::fromUtf8(TPatientMerge::PatientIdColumn), 102));
    try {
        merge.Swap();
        ADD_FAILURE() << "swapped";
    } catch (const EQnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("当前被合并客户资料存在合并记录，不能作为保留病人信息！"));
    }
}

// The refusals are checked in order. Once the kept patient is merged away the merge is refused.
// Emptying the candidates then gives the "no patient to merge" message instead, so the empty check
// comes first.
TEST_P(PatientMergeTest, AKeptPatientMergedAwayIsRefused) {
    merge.SmartMatch(QStringLiteral("姓名"));
    Tick(101);
    Db().Run(QStringLiteral("UPDATE VAA1 SET MergedInto = 5, VAA61 = 2 WHERE VAA01 = 1"));
    // The kept patient is loaded again so the merge sees the MergedInto and VAA61 just written.
    merge.LoadKept(1);
    EXPECT_EQ(merge.MergeRefusal(), QStringLiteral("被保留的病人信息存在合并记录."));
    merge.Candidates().EmptyTable();
    EXPECT_EQ(merge.MergeRefusal(), QStringLiteral("当前没有要合并的病人！"));
}

QN_DB_TEST_SUITE(PatientMergeTest);

} // namespace
