// The batch and call texts the package sends, read into statements.

#include "database/engine/batch.h"
#include "database/engine/dberror.h"

#include <gtest/gtest.h>

using namespace qndb;

namespace {

// Each argument becomes one token: a parameter as ":name", a variable as "@name", and anything
// else as its value's text, with " out" added for an output argument. Tokens are joined by commas
// with no spaces, so the expected lists ignore the blanks and line breaks of the call text. For
// example, "Exec Pay_FHN1_Update :Xml , :FHN01 out" yields ":Xml,:FHN01 out".
QString Args(const BatchStatement& s) {
    QStringList out;
    for (const BatchArg& a : s.args) {
        // A null literal's value prints as an empty string, so the last case expects "5,-2,a'b,"
        // with nothing after the final comma. The doubled quote in 'a''b' comes back as a single
        // quote.
        QString t = a.kind == BatchArg::Parameter  ? u':' + a.name
                    : a.kind == BatchArg::Variable ? u'@' + a.name
                                                   : a.value.toString();
        if (a.output)
            t += QStringLiteral(" out");
        out.append(t);
    }
    return out.join(u',');
}

// Returns the first statement of kind Exec in the batch. When there is none it throws instead of
// returning, so the test fails rather than reading a missing statement.
const BatchStatement& ExecOf(const Batch& b) {
    for (const BatchStatement& s : b.statements)
        if (s.kind == BatchStatement::Exec)
            return s;
    throw std::runtime_error("no exec");
}

} // namespace

// Each case gives a call text, the procedure and argument list it must yield, and whether the
// batch returns rows. rows is true only in the cases that end with a select of a declared
// variable.
TEST(BatchTest, CallFormsOfThePackage) {
    struct Case {
        const char* text;
        const char* procedure;
        const char* args;
        bool rows;
    } cases[] = {
        {"Exec Pay_FHN1_Update :Xml , :FHN01 out", "Pay_FHN1_Update", ":Xml,:FHN01 out", false},
        {"declare @Value int\r\nexec Core_NewID :ObjectName, :ColName, @Value out\r\nselect @Value Value",
         "Core_NewID", ":ObjectName,:ColName,@Value out", true},
        {"Declare @Id integer \r\nset @id =5\r\nExec QNPatient_VAA1_Update :XML,@Id out  ,:State, :lVip, "
         ":lVBM04, "
         ":lBCE01 \r\nSelect @Id As VAA01",
         "QNPatient_VAA1_Update", ":XML,@Id out,:State,:lVip,:lVBM04,:lBCE01", true},
        {"Exec QNPatient_Card_Entry :CardNo,:CardZh,:Password,:FAB03,:VAA01,\r\n:VAA07,:BDN01\r\n,:AType",
         "QNPatient_Card_Entry", ":CardNo,:CardZh,:Password,:FAB03,:VAA01,:VAA07,:BDN01,:AType", false},
        {"Declare @VAE01 int,@VAA01 int \r\nExec QNPatient_MedCase_INSERT :Xml,@VAA01,@VAE01,:EmpId "
         "\r\nSelect "
         "@VAE01 as DiagId,@VAA01 as PatId",
         "QNPatient_MedCase_INSERT", ":Xml,@VAA01,@VAE01,:EmpId", true},
        {"Declare @VBW01 int \r\nExec QNpatient_BEP1_Update @VBW01 out,:VAA01 \r\n,:VAA54A , "
         ":VAA54B\r\nselect "
         "@VBW01 id ",
         "QNpatient_BEP1_Update", "@VBW01 out,:VAA01,:VAA54A,:VAA54B", true},
        {"Exec QNPatient_VAA1_Merage :VAA01 , :XML ", "QNPatient_VAA1_Merage", ":VAA01,:XML", false},
        {"exec Some_Proc 5, -2, 'a''b', null", "Some_Proc", "5,-2,a'b,", false},
    };
    for (const Case& c : cases) {
        // An empty optional means the text is not a batch of these forms. A text that looks like a
        // batch but is broken throws instead.
        const std::optional<Batch> batch = Batch::Parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(batch) << c.text;
        EXPECT_EQ(ExecOf(*batch).procedure, QString::fromUtf8(c.procedure));
        EXPECT_EQ(Args(ExecOf(*batch)), QString::fromUtf8(c.args)) << c.text;
        EXPECT_EQ(batch->ReturnsRows(), c.rows) << c.text;
    }
}

TEST(BatchTest, SelectAliasesAndSetValues) {
    const std::optional<Batch> batch =
        Batch::Parse(QStringLiteral("Declare @VBL01 int \r\nSet @VBL01 =42\r\n Exec QNPatient_PrePay_Delete "
                                    "@VBL01 out ,:EmpId\r\nSelect @VBL01 as "
                                    "VBL01A , @vbl01 Again"));
    ASSERT_TRUE(batch);
    // The four statements are the declare, the set, the exec and the select, so index 1 is the set
    // and index 3 is the select.
    ASSERT_EQ(batch->statements.size(), 4);
    EXPECT_EQ(batch->statements[1].kind, BatchStatement::Set);
    EXPECT_EQ(batch->statements[1].args[0].value.toString(), "42");
    // The aliases come from "as VBL01A" and from the bare word after the second variable.
    EXPECT_EQ(batch->statements[3].aliases, (QStringList{"VBL01A", "Again"}));
}

// Plain SQL gives an empty result rather than an error. This holds even when a literal contains
// "Exec" and for a select of a system variable. The rollback check accepts both letter cases,
// blanks around ">", and both "TRAN" and "TRANSACTION".
TEST(BatchTest, PlainSqlAndRollbackAreTold) {
    EXPECT_FALSE(Batch::Parse(QStringLiteral("select * from VAA1 where VAA01 = :VAA01")));
    EXPECT_FALSE(Batch::Parse(QStringLiteral("Update VAA1 set VAA05 = 'Exec x'")));
    EXPECT_FALSE(Batch::Parse(QStringLiteral("Select @@ROWCOUNT")));
    EXPECT_TRUE(IsRollbackStatement(QStringLiteral("IF @@TRANCOUNT>0 ROLLBACK TRAN")));
    EXPECT_TRUE(IsRollbackStatement(QStringLiteral("if @@trancount > 0 rollback transaction")));
    EXPECT_FALSE(IsRollbackStatement(QStringLiteral("select 1")));
}

TEST(BatchTest, BrokenBatchRaisesWithItsText) {
    try {
        // The quote opened after ":a," is never closed. The error's message must carry the batch
        // text, checked below.
        Batch::Parse(QStringLiteral("Declare @x int\r\nExec P :a, 'open"));
        // Reached only if Parse returned normally.
        FAIL();
    } catch (const EDbError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Exec P"))) << e.what();
    }
    // Marking a literal as an output argument is refused. So is a WHILE, a statement outside the
    // forms the parser knows.
    EXPECT_THROW(Batch::Parse(QStringLiteral("Exec P 5 out")), EDbError);
    EXPECT_THROW(Batch::Parse(QStringLiteral("Declare @x int\r\nWHILE 1=1 BEGIN END")), EDbError);
}

TEST(BatchTest, ServerFunctionCalls) {
    // The call must be a select of one dbo function. The name is read without the schema, and an
    // empty argument list is allowed.
    std::optional<FunctionCall> call = ParseFunctionCall(QStringLiteral("select dbo.Get_SYS_DBVer()"));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->name, "Get_SYS_DBVer");
    EXPECT_TRUE(call->args.isEmpty());
    // The brackets around the name are dropped. Each literal argument keeps its text: a decimal, a
    // Chinese string and a negative number.
    call = ParseFunctionCall(QStringLiteral("SELECT dbo.[GetCreditLimit](0 , 1500.5 , '医保' ,0 , -1)"));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->name, "GetCreditLimit");
    ASSERT_EQ(call->args.size(), 5);
    EXPECT_EQ(call->args[1].value.toString(), "1500.5");
    EXPECT_EQ(call->args[2].value.toString(), QStringLiteral("医保"));
    EXPECT_EQ(call->args[4].value.toString(), "-1");
    // Both texts have a FROM clause, and the second also lacks the dbo prefix; neither counts as a
    // function call.
    EXPECT_FALSE(ParseFunctionCall(QStringLiteral("select count(*) from VAA1")));
    EXPECT_FALSE(ParseFunctionCall(QStringLiteral("select f(1) from VAA1")));
}
