/*
 * Holds the parameter rows of one insurance institution in a table and looks one value up by its
 * two keys.
 */
#include "package/features/insurance/iaj1reader.h"

#include "package/db/coredm.h"
#include "package/features/insurance/sidataset.h"

void TIAJ1Reader::DefineColumns() {
    RequireCoreDM().OpenScriptFmtToTable(table_, {-100}, 2186, false, true, false);
}

void TIAJ1Reader::LoadFromXml(IQNXMLDocument& doc) {
    ReadRowsFromXml(table_, doc, QStringLiteral("/Root/IAJ1"));
}

QString TIAJ1Reader::LookupParameter(const QString& key1, const QString& key2, const QString& def) {
    // A linear scan that returns the first match, so duplicate key pairs give the earlier row's
    // IAJ05. It leaves the table's cursor on that row, or at the end when nothing matches.
    for (table_.First(); !table_.Eof(); table_.Next()) {
        if (table_.FieldByName(QStringLiteral("IAJ03")).AsString() == key1 &&
            table_.FieldByName(QStringLiteral("IAJ04")).AsString() == key2)
            return table_.FieldByName(QStringLiteral("IAJ05")).AsString();
    }
    return def;
}
