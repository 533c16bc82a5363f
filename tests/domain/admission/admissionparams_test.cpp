// The admission parameters: read as each row says, checked before the save, saved all in one
// transaction (or, when one row fails, not at all), and read back by the registration.

#include "package/features/admission/admissionparams.h"
#include "package/features/admission/registrationrecord.h"
#include "tests/domain/admission/parametersfixture.h"

namespace {

// Program number every row here is stored and read under; a TAdmissionParams built without
// arguments must report the same number, as checked below.
constexpr int kProgram = 104004;
constexpr int kUser = 7; // the fake host's user

using AdmissionParamsTest = ParametersTest;

// Store takes the program, the parameter number, 1 with the user's number for a user's own row or
// 0 and 0 for a system row, and the text; the expectations show the user row beating the system
// row for 109, the row of user 99 being ignored, and unstored numbers such as 103, 105 and 113
// reading their defaults.
TEST_P(AdmissionParamsTest, RowsAreReadAsTheirColumnSays) {
    Store(kProgram, 102, 1, kUser, QStringLiteral("True"));
    Store(kProgram, 109, 0, 0, QStringLiteral("10"));
    Store(kProgram, 109, 1, kUser, QStringLiteral("12")); // the user's own wins
    Store(kProgram, 110, 0, 0, QStringLiteral("ZY"));
    Store(kProgram, 117, 0, 0, QStringLiteral("1"));
    Store(kProgram, 118, 0, 0, QStringLiteral("8"));
    Store(kProgram, 121, 0, 0, QStringLiteral("1"));
    Store(kProgram, 141, 1, kUser, QStringLiteral("1"));
    Store(kProgram, 107, 1, 99, QStringLiteral("1")); // another user's: not read
    TAdmissionParams params;
    EXPECT_EQ(params.Program(), kProgram); // the host's program of function 301
    params.Load();
    EXPECT_TRUE(params.Checked(102));
    EXPECT_EQ(params.Text(103), QStringLiteral("True"));
    EXPECT_EQ(params.Text(105), QStringLiteral("1")); // missing: automatic printing
    EXPECT_FALSE(params.Checked(107));
    EXPECT_EQ(params.Text(109), QStringLiteral("12"));
    EXPECT_EQ(params.Text(110), QStringLiteral("ZY"));
    EXPECT_EQ(params.Text(113), QStringLiteral("1")); // missing: the default coefficient
    EXPECT_EQ(params.Text(118), QStringLiteral("8"));
    // The observation rule reads as on because 117 is stored as "1", and with it on 118 keeps its
    // stored "8".
    EXPECT_TRUE(params.ObservationRuleEnabled());
    EXPECT_TRUE(params.Checked(121));
    EXPECT_TRUE(params.Checked(141));
}

// With 117 stored as "0" the rule reads as off, and 118 and 119 come back empty although both rows
// exist in the table.
TEST_P(AdmissionParamsTest, TheObservationRuleIsReadOnlyWhenItsNumbersAreIndependent) {
    Store(kProgram, 117, 0, 0, QStringLiteral("0"));
    Store(kProgram, 118, 0, 0, QStringLiteral("8"));
    Store(kProgram, 119, 0, 0, QStringLiteral("LG"));
    TAdmissionParams params;
    params.Load();
    EXPECT_FALSE(params.ObservationRuleEnabled());
    EXPECT_TRUE(params.Text(118).isEmpty());
    EXPECT_TRUE(params.Text(119).isEmpty());
}

// A plain TEST with no database: the program goes to the constructor, so the checks look only at
// the texts set here.
TEST(AdmissionParamsChecks, PrefixesAndLengthsAreRefused) {
    struct Case {
        const char* length;
        const char* prefix;
        const char* observationLength;
        const char* observationPrefix;
        const char* outpatientLength;
        const char* prefixRefusal; // of the inpatient prefix, then the observation one
        const char* observationRefusal;
        const char* saveRefusal;
    };
    const char* ward = "住院号前缀长度不能大于或者等于住院号总长度。";
    const char* observation = "门诊留观住院号前缀长度不能大于或者等于门诊留观住院号总长度。";
    // The rows trace the rules: a prefix as long as its length (six letters against 6) is refused;
    // an empty length counts as 1, so prefix "A" is refused; 21 passes the prefix checks but fails
    // the save for exceeding 20; an outpatient length equal to the inpatient one is refused even
    // with spaces around it; an empty outpatient length refuses nothing.
    const Case cases[] = {
        {"6", "ABCDEF", "8", "LG", "12", ward, "", ""},
        {"6", "ABCDE", "6", "门诊留观号前", "12", "", observation, ""},
        {"", "A", "x", "", "12", ward, "", ""}, // no number: a length of 1
        {"21", "", "8", "", "12", "", "", "住院号长度不能超过20位."},
        {"10", "ZY", "8", "", "10", "", "", "住院号长度不能与门诊号长度相同."},
        {"10", "ZY", "8", "", " 10 ", "", "", "住院号长度不能与门诊号长度相同."},
        {"10", "ZY", "8", "", "", "", "", ""},
    };
    // A fresh TAdmissionParams for each case, so no text set for an earlier case carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.length) + "/" + c.prefix + " " + c.observationLength + "/" +
                     c.observationPrefix + " out " + c.outpatientLength);
        TAdmissionParams params(kProgram);
        params.SetText(109, QString::fromLatin1(c.length));
        params.SetText(110, QString::fromUtf8(c.prefix));
        params.SetText(118, QString::fromLatin1(c.observationLength));
        params.SetText(119, QString::fromUtf8(c.observationPrefix));
        // Turns a missing refusal into an empty string, so it compares directly with the empty
        // columns of the table.
        const auto text = [](const std::optional<TParamRefusal>& refusal) {
            return refusal ? refusal->Text.toStdString() : std::string();
        };
        EXPECT_EQ(text(params.CheckWardPrefix()), c.prefixRefusal);
        EXPECT_EQ(text(params.CheckObservationPrefix()), c.observationRefusal);
        EXPECT_EQ(text(params.CheckSave(QString::fromLatin1(c.outpatientLength))), c.saveRefusal);
    }
    // Besides its text, each refusal names the field to return to: the ward prefix refusal points
    // at the prefix field, the observation refusal at the observation length field.
    TAdmissionParams params(kProgram);
    params.SetText(110, QStringLiteral("ABCDEF"));
    params.SetText(109, QStringLiteral("6"));
    EXPECT_EQ(params.CheckWardPrefix()->Field, QStringLiteral("cts_Pre"));
    params.SetText(119, QStringLiteral("ABCDEF"));
    params.SetText(118, QStringLiteral("6"));
    EXPECT_EQ(params.CheckObservationPrefix()->Field, QStringLiteral("cpe_MzlgLen"));
}

// The outpatient length comes from parameter 40 of program 103005, not from this program, and is
// read by a static call without an instance.
TEST_P(AdmissionParamsTest, TheOutpatientNumbersLengthIsTheClinicsParameter) {
    Store(103005, 40, 0, 0, QStringLiteral("10"));
    EXPECT_EQ(TAdmissionParams::LoadOutpatientNumberLength(), QStringLiteral("10"));
}

// Save writes a row for every entry of Rows(), changed or not, so the stored count equals the
// list's size; in Stored, column 0 is the name, 1 the value, 2 the description, 3 the user flag
// and 4 the user number.
TEST_P(AdmissionParamsTest, EveryRowIsSavedInOrderAndTheRegistrationReadsThem) {
    TAdmissionParams params;
    params.Load();
    params.SetChecked(102, true);
    params.SetChecked(107, true);
    params.SetText(109, QStringLiteral("10"));
    params.SetText(110, QStringLiteral("ZY"));
    params.SetText(105, QStringLiteral("2"));
    params.SetChecked(138, true);
    params.Save();

    EXPECT_EQ(Count(kProgram), int(params.Rows().size()));
    const qndb::RowSet guarantee = Stored(kProgram, 101);
    ASSERT_FALSE(guarantee.IsEmpty());
    EXPECT_EQ(guarantee.Value(0, 0).toString(), QStringLiteral("病人担保信息"));
    EXPECT_TRUE(guarantee.Value(0, 1).toString().isEmpty());
    // 103 was never set here, so it is saved with its default "True".
    EXPECT_EQ(Stored(kProgram, 103).Value(0, 1).toString(), QStringLiteral("True"));
    EXPECT_EQ(Stored(kProgram, 103).Value(0, 0).toString(), QStringLiteral("先选科室"));
    // The user's own rows under him, the system's under user 0; a blank description is the name.
    const qndb::RowSet cardFee = Stored(kProgram, 102);
    EXPECT_EQ(cardFee.Value(0, 2).toString(), QStringLiteral("就诊卡费用"));
    EXPECT_EQ(cardFee.Value(0, 3).toInt(), 1);
    EXPECT_EQ(cardFee.Value(0, 4).toInt(), kUser);
    // 107, though set here, is saved as a system row: flag 0 and user 0.
    EXPECT_EQ(Stored(kProgram, 107).Value(0, 3).toInt(), 0);
    EXPECT_EQ(Stored(kProgram, 107).Value(0, 4).toInt(), 0);
    EXPECT_EQ(Stored(kProgram, 134).Value(0, 2).toString(), QStringLiteral("入院登记不校验身份证号"));

    // The third '/'-separated section of each audit RecordKey is the parameter number; taken in
    // AuditID order they show the rows written from 101 up to 141.
    const qndb::RowSet keys = Db().Run(QStringLiteral(
        "SELECT RecordKey FROM Sys_Audit WHERE TableName = 'Sys_UserParameters' ORDER BY AuditID"));
    QStringList order;
    for (int i = 0; i < keys.RowCount(); ++i)
        order << keys.Value(i, 0).toString().section(u'/', 2, 2);
    EXPECT_EQ(order.value(0), QStringLiteral("101"));
    EXPECT_EQ(order.value(order.size() - 1), QStringLiteral("141"));

    // The registration's reader sees the system's and the user's rows alike.
    EXPECT_EQ(admission::Parameter(107), QStringLiteral("1"));
    EXPECT_EQ(admission::Parameter(109), QStringLiteral("10"));
    EXPECT_EQ(admission::Parameter(110), QStringLiteral("ZY"));
    EXPECT_EQ(admission::Parameter(105), QStringLiteral("2"));
    EXPECT_EQ(admission::Parameter(138), QStringLiteral("1"));
    // 138 checked is stored as "1"; 116, never touched, reads "0" as saved by default.
    EXPECT_EQ(admission::Parameter(116), QStringLiteral("0"));
    // A fresh instance loading from the table sees the saved values, so Save and Load agree on the
    // stored format.
    TAdmissionParams again;
    again.Load();
    EXPECT_TRUE(again.Checked(102));
    EXPECT_EQ(again.Text(109), QStringLiteral("10"));
}

// A row the database refuses leaves every stored parameter as it was: no half-saved settings.
TEST_P(AdmissionParamsTest, AFailedRowSavesNothing) {
    // One system row exists before the save, and RefuseToStore makes the write of parameter 130
    // fail partway through the rows.
    Store(kProgram, 107, 0, 0, QStringLiteral("0"));
    RefuseToStore(130);
    TAdmissionParams params;
    params.Load();
    params.SetChecked(107, true);
    params.SetText(109, QStringLiteral("10"));
    try {
        params.Save();
        FAIL() << "the save went through";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("磁盘已满"))) << e.what();
    }
    // After the failure only the earlier row is left, still "0", and no audit row exists: the
    // writes made before 130 were undone with the rest.
    EXPECT_EQ(Count(kProgram), 1);
    EXPECT_EQ(Stored(kProgram, 107).Value(0, 1).toString(), QStringLiteral("0"));
    EXPECT_EQ(AuditRows(), 0);
    // The connection is usable again at once.
    StoreParametersAgain(Db());
    params.Save();
    EXPECT_EQ(admission::Parameter(107), QStringLiteral("1"));
}

QN_DB_TEST_SUITE(AdmissionParamsTest);

} // namespace
