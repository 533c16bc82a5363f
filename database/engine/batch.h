#pragma once
// The batches the package sends in place of stored-procedure calls, read into their statements:
//   Declare @Id integer
//   Set @id = 5
//   Exec QNPatient_VAA1_Update :XML, @Id out, :State
//   Select @Id As VAA01
// and the plain call "Exec Pay_FHN1_Update :Xml , :FHN01 out". An argument list may go on over
// several lines. Variables and procedure names are compared ignoring case.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qndb {

struct BatchArg {
    enum Kind { Parameter, Variable, Literal };
    Kind kind = Literal;
    QString name;   // parameter or variable name without ':' or '@'
    QVariant value; // a literal: a number as its text, or the string
    bool numeric = false;
    bool output = false;
};

struct BatchStatement {
    enum Kind { Declare, Set, Exec, SelectVariables, RollbackTransaction };
    Kind kind = Declare;
    QStringList variables; // Declare: the names; SelectVariables: the variables in order
    QStringList aliases;   // SelectVariables: the column names
    QString procedure;     // Exec
    QList<BatchArg> args;  // Exec; Set: the one value
};

class Batch {
public:
    // The statements of a text that is a batch or a procedure call, or nothing when the text is
    // plain SQL for the backend. Raises EDbError for a batch it cannot read.
    static std::optional<Batch> Parse(const QString& text);

    QList<BatchStatement> statements;
    bool ReturnsRows() const;
};

// "IF @@TRANCOUNT>0 ROLLBACK TRAN" and its spellings.
bool IsRollbackStatement(const QString& text);

// A server-function call standing alone: "select dbo.Get_SYS_DBVer()",
// "SELECT dbo.[GetCreditLimit](0 , 1500 , '医保' ,0 , 0)", "SELECT getdate()".
struct FunctionCall {
    QString name;
    QList<BatchArg> args;
    QString alias;
};
std::optional<FunctionCall> ParseFunctionCall(const QString& text);

} // namespace qndb
