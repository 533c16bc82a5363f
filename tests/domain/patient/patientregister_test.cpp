// The patient register without its window: the categories' lists and the ward filter, the date
// condition and the named query's lines, what a row allows, and the commands on a patient.
#include "package/features/patient/patientquery.h"
#include "package/features/patient/patientregister.h"
#include "tests/domain/patient/patientindexfixture.h"

namespace {

// From 2026-11-07 the range runs back seven days: 2026-10-31 00:00:00 to 2026-11-07 23:59:59. The
// query lines are joined by CRLF, and the date lines are added only when the last argument is
// true.
TEST(PatientRegister, DateConditionAndQueryLinesCoverTheLastWeek) {
    const QDate today(2026, 11, 7);
    EXPECT_EQ(TPatientRegister::DateCondition(today),
              QStringLiteral(" and VAA75 between '2026-10-31 00:00:00' and '2026-11-07 23:59:59'"));
    EXPECT_EQ(TPatientRegister::QueryParamText(9, 2, today, true),
              QStringLiteral("BCK01=9\r\nAtype=2\r\nBDate=2026-10-31 00:00:00\r\nEDate=2026-11-07 23:59:59"));
    EXPECT_EQ(TPatientRegister::QueryParamText(-1, 1, today, false), QStringLiteral("BCK01=-1\r\nAtype=1"));
}

// Each column is checked in every category from 0 to CategoryCount - 1. A column must be visible
// exactly in the categories listed for it and hidden in all others.
TEST(PatientRegister, ColumnsFollowTheCategory) {
    struct Case {
        const char* column;
        QList<int> shownIn;
    } cases[] = {
        {"VAA64", {0}},           {"VAC46", {3}},       {"VAE83", {1, 2, 4}}, {"VAA04", {0, 1, 2, 4}},
        {"InWard", {0, 1, 2, 4}}, {"VAA03", {0, 3, 4}}, {"VAE44", {1, 2, 4}}, {"VAA05", {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
        for (int category = 0; category < TPatientRegister::CategoryCount; ++category)
            EXPECT_EQ(TPatientRegister::ColumnVisible(QString::fromLatin1(c.column), category),
                      c.shownIn.contains(category))
                << c.column << " in " << category;
}

class PatientRegisterTest : public PatientIndexDeskTest {
protected:
    // Collects VAA01 in the table's row order.
    QList<qint64> Ids(TMemTable& table) {
        QList<qint64> ids;
        const int id = table.FieldIndex(QStringLiteral("VAA01"));
        for (int i = 0; i < table.RowCount(); ++i)
            ids.append(table.RowValue(i, id).toLongLong());
        return ids;
    }
    TPatientRegister reg;
};

// The all-patients list holds every VAA1 row. In-hospital and outpatient lists share no patient,
// and together they count every patient.
TEST_P(PatientRegisterTest, CategoriesListTheirPatientsAndAWardNarrowsThem) {
    reg.Start(QDate::currentDate());
    TMemTable all;
    TPatientRegister::LoadList(all, TPatientRegister::AllPatients, QStringLiteral(" and 1=1 "));
    const qint64 patients = Scalar(QStringLiteral("SELECT COUNT(*) FROM VAA1")).toLongLong();
    EXPECT_EQ(all.RowCount(), patients);
    TMemTable inHospital;
    TPatientRegister::LoadList(inHospital, TPatientRegister::InHospital, QStringLiteral(" and 1=1 "));
    const QList<qint64> admitted = Ids(inHospital);
    ASSERT_FALSE(admitted.isEmpty());
    TMemTable outpatients;
    TPatientRegister::LoadList(outpatients, TPatientRegister::Outpatients, QStringLiteral(" and 1=1 "));
    for (const qint64 id : admitted)
        EXPECT_FALSE(Ids(outpatients).contains(id));
    EXPECT_EQ(Ids(outpatients).size() + admitted.size(), patients);

    // A ward through the named query: the in-hospital patients of that ward only.
    const qint64 ward =
        Scalar(QStringLiteral("SELECT BCK01A FROM VAE1 WHERE VAA01 = ?"), {admitted.first()}).toLongLong();
    reg.LoadCategory(TPatientRegister::InHospital);
    // Choosing the ward lists in-hospital patients registered since the given day.
    reg.ChooseWard(int(ward), QDate::currentDate().addYears(-50));
    EXPECT_TRUE(Ids(reg.List()).isEmpty()); // nobody registered fifty years ago
    // The filter narrows the list to the ward. Each patient left has that ward on their latest
    // stay, the one with the highest VAE01.
    reg.Filter(int(ward));
    EXPECT_TRUE(Ids(reg.List()).contains(admitted.first()));
    for (const qint64 id : Ids(reg.List()))
        EXPECT_EQ(Scalar(QStringLiteral("SELECT BCK01A FROM VAE1 WHERE VAA01 = ? ORDER BY VAE01 DESC"), {id})
                      .toLongLong(),
                  ward);
}

// Two copies of patient 1 carry typed-looking names. By name, only the exact literal finds its
// copy. By identity number, with the same text also given as the inpatient number, nothing is
// found.
TEST_P(PatientRegisterTest, TypedConditionsFindTheLiteralAndNothingElse) {
    const QString odd = QStringLiteral("O'Brien' or 1=1 --");
    Duplicate(1, 201, odd);
    Duplicate(1, 202, QStringLiteral("100%"));
    struct Case {
        const char* typed;
        QList<qint64> found;
    } cases[] = {{"O'Brien' or 1=1 --", {201}},
                 {"' or 1=1 --", {}},
                 {"%", {}},
                 {"100%", {202}},
                 {"'; DROP TABLE VAA1; --", {}}};
    for (const Case& c : cases)
        for (int kind : {TVaaQuerySettings::ByName, TVaaQuerySettings::ByIdNumber}) {
            TVaaQuerySettings s = TVaaQuerySettings::Defaults(QDate::currentDate());
            s.Registered.On = false;
            s.IdKind = kind;
            s.IdValue = QString::fromUtf8(c.typed);
            // For the identity-number kind the same text also goes into the inpatient number,
            // which is trimmed before being quoted.
            s.InpatientNo = kind == TVaaQuerySettings::ByIdNumber ? QString::fromUtf8(c.typed) : QString();
            TMemTable found;
            TPatientRegister::LoadList(found, TPatientRegister::AllPatients, s.Condition());
            EXPECT_EQ(Ids(found), kind == TVaaQuerySettings::ByName ? c.found : QList<qint64>()) << c.typed;
        }
    // The table is still there with its rows after the "DROP TABLE" text was used as a value.
    EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM VAA1")).toInt(), 2);
}

TEST_P(PatientRegisterTest, TheBlackListIsMarkedAndTakenAway) {
    // Runs script 5282 for patient 3 and returns VFD10, or an empty text when it returns no row.
    const auto mark = [&] {
        TMemTable row;
        dm->OpenScriptFmtToTable(row, {3}, 5282, false, true, false);
        return row.IsEmpty() ? QString() : row.FieldByName(QStringLiteral("VFD10")).AsString();
    };
    // A blank reason raises and marks nothing. Action 0 marks with a reason and action 1 takes the
    // mark away.
    EXPECT_THROW(reg.BlackList(3, 0, QStringLiteral("  ")), EQnError);
    EXPECT_TRUE(mark().isEmpty());
    reg.BlackList(3, 0, QStringLiteral("多次欠费"));
    EXPECT_EQ(mark(), QStringLiteral("多次欠费"));
    reg.BlackList(3, 1, QStringLiteral("已结清"));
    EXPECT_TRUE(mark().isEmpty());
}

// Stopping is allowed on an active patient. Once stopped, the patient leaves the current list and
// VAA61 becomes 1. After a reload the patient is listed again but can no longer be stopped.
TEST_P(PatientRegisterTest, AStoppedPatientLeavesTheListAndCannotBeStoppedAgain) {
    reg.Start(QDate::currentDate());
    TPatientRegister::LoadList(reg.List(), TPatientRegister::AllPatients, QStringLiteral(" and 1=1 "));
    ASSERT_TRUE(reg.List().Locate(QStringLiteral("VAA01"), 3));
    EXPECT_TRUE(reg.RowState().Stop);
    reg.StopCurrent();
    EXPECT_FALSE(Ids(reg.List()).contains(3));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VAA61 FROM VAA1 WHERE VAA01 = 3")).toInt(), 1);
    TPatientRegister::LoadList(reg.List(), TPatientRegister::AllPatients, QStringLiteral(" and 1=1 "));
    ASSERT_TRUE(reg.List().Locate(QStringLiteral("VAA01"), 3));
    EXPECT_FALSE(reg.RowState().Stop);
    // With no current row, every action flag is false.
    reg.List().EmptyTable();
    const TPatientRegister::TRowState none = reg.RowState();
    EXPECT_FALSE(none.Modify || none.Merge || none.Card || none.Convert || none.Stop || none.BlackList);
}

// A record merged away is listed but not edited, merged, stopped or marked.
TEST_P(PatientRegisterTest, ARecordMergedAwayAllowsNoChange) {
    // VAA61 = 2 together with MergedInto marks patient 3 as merged into 1. Such a record still
    // allows the card action, while an ordinary patient such as 2 allows editing and marking.
    dm->MainConnection().Run(QStringLiteral("UPDATE VAA1 SET VAA61 = 2, MergedInto = 1 WHERE VAA01 = 3"));
    reg.Start(QDate::currentDate());
    TPatientRegister::LoadList(reg.List(), TPatientRegister::AllPatients, QStringLiteral(" and 1=1 "));
    ASSERT_TRUE(reg.List().Locate(QStringLiteral("VAA01"), 3));
    const TPatientRegister::TRowState merged = reg.RowState();
    EXPECT_FALSE(merged.Modify || merged.Merge || merged.Stop || merged.BlackList);
    EXPECT_TRUE(merged.Card);
    ASSERT_TRUE(reg.List().Locate(QStringLiteral("VAA01"), 2));
    EXPECT_TRUE(reg.RowState().Modify && reg.RowState().BlackList);
}

// The lowest patient with a stay that has no discharge (VAE26 null) is refused readmission. The
// lowest patient with no stay at all gets an empty refusal.
TEST_P(PatientRegisterTest, AnOpenStayRefusesReadmission) {
    const qint64 admitted =
        Scalar(QStringLiteral("SELECT MIN(VAA01) FROM VAE1 WHERE VAE26 IS NULL")).toLongLong();
    EXPECT_EQ(reg.ReadmissionRefusal(admitted),
              QStringLiteral("当前病人存在还未出院的住院记录，不允许再次入院."));
    const qint64 never =
        Scalar(QStringLiteral("SELECT MIN(VAA01) FROM VAA1 WHERE VAA01 NOT IN (SELECT VAA01 FROM VAE1)"))
            .toLongLong();
    EXPECT_TRUE(reg.ReadmissionRefusal(never).isEmpty());
}

QN_DB_TEST_SUITE(PatientRegisterTest);

} // namespace
