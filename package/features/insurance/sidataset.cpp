/*
 * Implements the one-table record that insurance data travels in. The table's columns are fixed at
 * construction and it is opened empty. Edit and Post work on a single row. WriteToXml and
 * ReadFromXml move the rows to and from XML at the record's own path or a given one.
 */
#include "package/features/insurance/sidataset.h"

#include "host/api/iqnxmldocument.h"
#include "package/data/recordxml.h"

TQNSIDataSet::TQNSIDataSet(QString path, std::initializer_list<TSIColumn> columns) : path_(std::move(path)) {
    // Columns are added in list order before Open, so the table is active and empty once
    // construction ends. A size of 0 is what non-text columns pass.
    for (const TSIColumn& column : columns)
        table_.AddField(QString::fromLatin1(column.name), column.type, column.size);
    table_.Open();
}

void TQNSIDataSet::Edit() {
    if (table_.Editing())
        return;
    // An empty record gets its row by Append; otherwise the current row is edited. Calling Edit
    // twice does nothing the second time.
    if (table_.IsEmpty())
        table_.Append();
    else
        table_.Edit();
}

void TQNSIDataSet::Post() {
    if (table_.Editing())
        table_.Post();
}

void TQNSIDataSet::Clear() {
    // A pending edit or append is cancelled first, so no half-built row survives the emptying.
    if (table_.Editing())
        table_.Cancel();
    table_.EmptyTable();
}

void TQNSIDataSet::WriteToXml(IQNXMLDocument& doc, const QString& path) {
    // Posts first so that values still in edit are part of the XML.
    Post();
    DataSetToXml(table_, doc, path.isEmpty() ? path_ : path, QStringLiteral("Ie"));
}

void TQNSIDataSet::ReadFromXml(IQNXMLDocument& doc, const QString& path) {
    Clear();
    ReadRowsFromXml(table_, doc, path.isEmpty() ? path_ : path);
}

void ReadRowsFromXml(TMemTable& table, IQNXMLDocument& doc, const QString& path) {
    table.EmptyTable();
    QnRef<IQNXMLNode> group;
    if (!qn::Succeeded(doc.SelectNode(path, group)) || !group)
        return;
    QList<QnRef<IQNXMLNode>> items;
    group->ChildNodes(items);
    for (const QnRef<IQNXMLNode>& item : items) {
        table.Append();
        for (int i = 0; i < table.FieldCount(); ++i) {
            QString value;
            TMemField& field = table.Field(i);
            // An attribute that is absent leaves the field untouched on the new row, while an
            // empty attribute stores null. Example: Sex="" gives null, and no Sex attribute leaves
            // Sex as appended.
            if (item->GetAttribute(field.FieldName(), value) == qn::QN_OK)
                field.SetValue(value.isEmpty() ? QVariant() : QVariant(value));
        }
        table.Post();
    }
    table.First();
}
