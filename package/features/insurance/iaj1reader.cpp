#include "package/features/insurance/iaj1reader.h"

#include "host/api/iqnxmldocument.h"
#include "package/db/coredm.h"

void TIAJ1Reader::DefineColumns() {
    RequireCoreDM().OpenScriptFmtToTable(table_, {-100}, 2186, false, true, false);
}

void TIAJ1Reader::LoadFromXml(IQNXMLDocument& doc) {
    while (!table_.IsEmpty()) {
        table_.First();
        table_.Delete();
    }
    QList<QnRef<IQNXMLNode>> items;
    doc.SelectNodes(QStringLiteral("/Root/IAJ1/*"), items);
    for (const QnRef<IQNXMLNode>& item : items) {
        table_.Append();
        for (int i = 0; i < table_.FieldCount(); ++i) {
            QString value;
            if (item->GetAttribute(table_.Field(i).FieldName(), value) == qn::QN_OK)
                table_.Field(i).SetAsString(value);
        }
        table_.Post();
    }
    table_.First();
}

QString TIAJ1Reader::LookupParameter(const QString& key1, const QString& key2, const QString& def) {
    for (table_.First(); !table_.Eof(); table_.Next()) {
        if (table_.FieldByName(QStringLiteral("IAJ03")).AsString() == key1 &&
            table_.FieldByName(QStringLiteral("IAJ04")).AsString() == key2)
            return table_.FieldByName(QStringLiteral("IAJ05")).AsString();
    }
    return def;
}
