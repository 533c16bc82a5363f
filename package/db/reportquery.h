#pragma once
// Named server queries: the hospital keeps the SQL of a query under its name on the server, the
// host's system package "QN.System" hands it out by id (command 23), and the package runs it with
// the caller's "name=value" lines as the values of its parameters. Whatever the site changes in
// the query, the callers see the columns they expect (a stay's number, a check's verdict).

#include <QString>

class TMemTable;

class Report_Query {
public:
    Report_Query() = delete;

    // The id of the named query (script 86 with the quoted name); 0 when there is none.
    static int LookupIdByText(const QString& text);
    static void RunByName(TMemTable* table, const QString& queryName, const QString& paramText,
                          bool noDialog);
    // Raises "请指定返回数据集对象。" without a table and the host's text without the system
    // package; a query the package does not hand out (answer other than 1) leaves the table as it
    // was.
    static void RunById(TMemTable* table, int queryId, const QString& paramText, bool noDialog);
    // The SQL of "$SQL" (hexadecimal), each of its parameters set from the line of its name (an
    // empty text when there is none), run into the table.
    static void OpenFromText(TMemTable& table, const QString& text);
};
