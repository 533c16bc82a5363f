/*
 * Allocates identifiers and sequence values through the database's stored procedures, and hands
 * the text services (input codes, amounts in words) to the host application. Every statement goes
 * through Run, which uses the data module's ExecQuery when one exists and the query's own Open or
 * Execute otherwise. NextSequenceValue checks the table and column first. SequenceValue then finds
 * or creates the sequence's catalogue row, seeds its counter from the column's current maximum
 * when it has none, and asks the NextVal procedure for the value. All of this runs on the caller's
 * query, which is closed again once a value has been read.
 */
#include "package/db/commonutil.h"

#include "database/engine/columncatalogue.h"
#include "database/engine/schemainfo.h"
#include "database/engine/sqltext.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/db/coredm.h"

namespace {

// Reads the Value column of the first row, which is the output variable the procedure calls select
// back, then closes the query.
int ValueOf(qndb::Query& query) {
    const int value = query.Rows().Value(0, QStringLiteral("Value")).toInt();
    query.Close();
    return value;
}

void Run(qndb::Query& query, bool open) {
    // Through the module the statement gets no logging, no roll-back on failure and normal
    // parameter handling.
    if (TCoreDM* dm = CoreDM())
        dm->ExecQuery(query, open, 0, QString(), false, false, false);
    else if (open)
        query.Open();
    else
        query.Execute();
}

// Only names of the schema reach the text of the maximum statement, and a sequence is only made
// for a column the table has.
void CheckKnownColumn(qndb::Query& query, const QString& objectName, const QString& colName) {
    qndb::Connection* db = query.GetConnection();
    // Both names must be plain identifiers, and the column name must be known to the catalogue.
    // The table's own columns are checked only when the query has a connection.
    if (!qndb::sqltext::IsPlainIdentifier(objectName) || !qndb::sqltext::IsPlainIdentifier(colName) ||
        qndb::ColumnCatalogue::Instance().CanonicalName(colName).isEmpty() ||
        (db && !qndb::HasColumn(*db, objectName, colName)))
        throw EQnError(QStringLiteral("序列对象[%1.%2]不是已知的表和列.").arg(objectName, colName));
}

} // namespace

TCommonUtil& CommonUtil() {
    static TCommonUtil util;
    return util;
}

int TCommonUtil::CoreNewId(qndb::Query& query, const QString& objectName, const QString& colName) {
    // The query may still hold an earlier result, so it is closed before its text and parameters
    // are replaced.
    query.Close();
    query.SetParamCheck(true);
    query.SetSql(
        QStringLiteral("declare @Value int\r\nexec Core_NewID :ObjectName, :ColName, @Value out\r\nselect "
                       "@Value Value"));
    // Both names are passed as text of at most 128 characters, and the output variable comes back
    // as a one-row result.
    query.Parameters().ByName(QStringLiteral("ObjectName")).SetText(objectName, 128);
    query.Parameters().ByName(QStringLiteral("ColName")).SetText(colName, 128);
    Run(query, true);
    return ValueOf(query);
}

int TCommonUtil::NextSequenceValue(qndb::Query& query, const QString& objectName, const QString& colName) {
    query.Close();
    // The check runs before any statement, so a refused name writes nothing.
    CheckKnownColumn(query, objectName, colName);
    try {
        return SequenceValue(query, objectName, colName);
    } catch (...) {
        // The caller's query is closed before the error goes on, so a failed step never leaves it
        // open.
        query.Close();
        throw;
    }
}

int TCommonUtil::SequenceValue(qndb::Query& query, const QString& objectName, const QString& colName) {
    query.SetParamCheck(true);
    query.SetSql(
        QStringLiteral("Select ID, Code, ObjectName, ColName, Description, MinValue, MaxValue  From "
                       "Core_SequenceObjects Where ObjectName = :ObjectName And ColName = :ColName"));
    query.Parameters().ByName(QStringLiteral("ObjectName")).SetText(objectName);
    query.Parameters().ByName(QStringLiteral("ColName")).SetText(colName);
    Run(query, true);
    int id = 0;
    // When there is no catalogue row yet, one is created with an identifier from Core_NewID, a
    // blank code and description, and the range 1 to 999999999.
    if (query.Rows().IsEmpty()) {
        // CoreNewId closes the query and replaces its text, which is why the insert text is set
        // only after it returns.
        id = CoreNewId(query, QStringLiteral("Core_SequenceObjects"), QStringLiteral("ID"));
        query.SetSql(
            QStringLiteral("Insert Into Core_SequenceObjects(ID, Code, ObjectName, ColName, Description, "
                           "MinValue, MaxValue) Values(:ID, :Code, :ObjectName, :ColName, :Description, "
                           ":MinValue, :MaxValue)"));
        qndb::Params& p = query.Parameters();
        p.ByName(QStringLiteral("ID")).SetInteger(id);
        p.ByName(QStringLiteral("Code")).SetText(QStringLiteral(" "));
        p.ByName(QStringLiteral("ObjectName")).SetText(objectName);
        p.ByName(QStringLiteral("ColName")).SetText(colName);
        p.ByName(QStringLiteral("Description")).SetText(QStringLiteral(" "));
        p.ByName(QStringLiteral("MinValue")).SetInteger(1);
        p.ByName(QStringLiteral("MaxValue")).SetInteger(999999999);
        Run(query, false);
    } else {
        id = query.Rows().Value(0, QStringLiteral("ID")).toInt();
    }

    query.SetSql(QStringLiteral("Select ID, Value From Core_Sequences Where ID = :ID"));
    query.Parameters().ByName(QStringLiteral("ID")).SetInteger(id);
    Run(query, true);
    // When there is no counter yet, it is seeded with the column's current maximum. That maximum
    // is read by a statement built from the two names, which only CheckKnownColumn lets through.
    if (query.Rows().IsEmpty()) {
        query.SetSql(QStringLiteral("Select Max(") + colName + QStringLiteral(") As Value From ") +
                     objectName);
        Run(query, true);
        // An empty result seeds the counter with 1.
        const int start = query.Rows().IsEmpty() ? 1 : query.Rows().Value(0, 0).toInt();
        query.SetSql(QStringLiteral("Insert Into Core_Sequences(ID, Value) Values(:ID, :Value)"));
        query.Parameters().ByName(QStringLiteral("ID")).SetInteger(id);
        query.Parameters().ByName(QStringLiteral("Value")).SetInteger(start);
        Run(query, false);
    }

    // Given the sequence ID, the NextVal procedure returns the value through its output variable.
    query.SetSql(
        QStringLiteral("declare @Value int\r\nExec Core_Sequences_NextVal :ID, @Value out\r\nselect @Value "
                       "Value"));
    query.Parameters().ByName(QStringLiteral("ID")).SetInteger(id);
    Run(query, true);
    return ValueOf(query);
}

void TCommonUtil::InputCode(const QString& text, int kind, QString& code, bool flag) {
    // Both text services are filled by the host application, and the out parameter is overwritten.
    code = QnApplication().InputCode(text, kind, flag);
}

void TCommonUtil::AmountInWords(int kind, QString& text, qn::Money amount) {
    text = QnApplication().AmountInWords(kind, amount);
}

void TCommonUtil::SplitText(const QString& text, QChar delimiter, QStringList& parts) {
    parts.clear();
    // An empty text gives no parts, where splitting would give one empty part.
    if (text.isEmpty())
        return;
    // QString splits on whole characters, so a multi-byte character is never cut.
    parts = text.split(delimiter, Qt::KeepEmptyParts);
}
