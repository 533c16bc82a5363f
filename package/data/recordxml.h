#pragma once
// Records travelling to the database as XML: rows of a table written as elements whose
// attributes are the field values, and the operator block saying who did it from where.

#include "host/api/iqnxmldocument.h"

#include <QVariant>
#include <optional>

class TMemField;
class TMemTable;

// Writes the table's rows under ForceNode(path), one itemName element each, with RecordID first.
void DataSetToXml(TMemTable& table, IQNXMLDocument& doc, const QString& path, const QString& itemName,
                  bool asAttributes = true, int maxRecords = 0, bool advanceAfterLimit = true,
                  bool visibleOnly = false);
// The value a field writes into record XML: date-times as they are (the host writes them with
// milliseconds, "yyyy-mm-dd hh:mm:ss:zzz"), amounts as exact numbers, bytes as upper-case
// hexadecimal; nothing for a null or an empty date.
std::optional<QVariant> RecordXmlValue(const TMemField& field);
// The document's text from its root element; empty for a document without one.
QString DocumentXml(IQNXMLDocument& doc);
// Appends the OperInfo element to the root.
void AddOperInfo(IQNXMLDocument& doc);
// Sets an attribute through the host, raising "XML节点赋值失败." with the node's reason.
void SetXmlAttribute(IQNXMLNode& node, const QString& name, const QVariant& value);
