#pragma once
// The parameters of one insurance institution (IAJ03 group, IAJ04 key, IAJ05 value), as the
// insurance component hands them over under "/Root/IAJ1".

#include "package/data/memtable.h"

class IQNXMLDocument;

class TIAJ1Reader {
public:
    // The columns, from script 2186 with -100 (no rows); at least IAJ03, IAJ04, IAJ05.
    void DefineColumns();
    bool Defined() const { return table_.Active(); }
    // One row per child element of "/Root/IAJ1", each column from the attribute of its name.
    void LoadFromXml(IQNXMLDocument& doc);
    // IAJ05 of the row whose IAJ03 and IAJ04 are the keys; the default when there is none.
    QString LookupParameter(const QString& key1, const QString& key2, const QString& def = QString());
    TMemTable& Table() { return table_; }

private:
    TMemTable table_;
};
