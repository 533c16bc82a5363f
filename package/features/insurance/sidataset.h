#pragma once
// The base of the records that travel to and from the insurance component as XML: a one-table
// record with its default path ("/Root/Data" unless the record says another), written as record
// XML items "Ie" and read back from the child elements of a path.

#include "package/data/memtable.h"

#include <QString>

class IQNXMLDocument;

// A column as the insurance records declare them: I integer, S(n) text, DT date-time, C money,
// B boolean.
struct TSIColumn {
    const char* name;
    TFieldType type;
    int size = 0;
};

// Empties the table, then one row for each child element at the path, every column that has an
// attribute of its name taken from it (an empty one as null); the cursor ends on the first row. A
// path the document lacks leaves the table empty.
void ReadRowsFromXml(TMemTable& table, IQNXMLDocument& doc, const QString& path);

class TQNSIDataSet {
public:
    virtual ~TQNSIDataSet() = default;
    TQNSIDataSet(const TQNSIDataSet&) = delete;
    TQNSIDataSet& operator=(const TQNSIDataSet&) = delete;

    const QString& Path() const { return path_; }
    TMemTable& Table() { return table_; }
    // The single row in edit (an empty record gets its row).
    void Edit();
    void Post();
    void Clear();
    TMemField& FieldByName(const QString& name) { return table_.FieldByName(name); }
    // The rows as record XML under the path (empty: the record's own), item element "Ie".
    virtual void WriteToXml(IQNXMLDocument& doc, const QString& path = QString());
    // Empties the record; then one row for each child element at the path, every column that
    // has an attribute of its name taken from it. A path the document lacks leaves it empty.
    virtual void ReadFromXml(IQNXMLDocument& doc, const QString& path = QString());

protected:
    TQNSIDataSet(QString path, std::initializer_list<TSIColumn> columns);

private:
    TMemTable table_;
    QString path_;
};
