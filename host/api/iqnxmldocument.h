#pragma once
// The host's XML documents. Paths are slash-separated element names from the root ("/Root/VAA")
// or relative to a node ("Parameters/Item"); "*" matches any element and "a|b" selects either.

#include "host/api/iqninterface.h"

#include <QList>
#include <QVariant>

class IQNXMLNode : public IQNUnknown {
public:
    static inline const QUuid IID{"{6E0C7D40-3B1E-4C8F-9D7A-2F8E5B1C0A11}"};

    virtual qn::HResult GetName(QString& name) noexcept = 0;
    virtual qn::HResult GetText(QString& text) noexcept = 0;
    virtual qn::HResult SetText(const QString& text) noexcept = 0;
    virtual qn::HResult GetAttribute(const QString& name, QString& value) noexcept = 0;
    virtual qn::HResult SetAttribute(const QString& name, const QString& value) noexcept = 0;
    // Writes a typed value as text (date-times as "yyyy-mm-dd hh:mm:ss:zzz"); false when the
    // value has no text form; the reason is the node's last error.
    virtual qn::HResult SetAttributeValue(const QString& name, const QVariant& value, bool& ok) noexcept = 0;
    virtual qn::HResult AddChild(const QString& name, QnRef<IQNXMLNode>& child) noexcept = 0;
    virtual qn::HResult ChildNodes(QList<QnRef<IQNXMLNode>>& children) noexcept = 0;
    virtual qn::HResult SelectNode(const QString& path, QnRef<IQNXMLNode>& node) noexcept = 0;
    virtual qn::HResult SelectNodes(const QString& path, QList<QnRef<IQNXMLNode>>& nodes) noexcept = 0;
    virtual qn::HResult GetXml(QString& xml) noexcept = 0;
    virtual qn::HResult GetLastError(QString& text) noexcept = 0;
};

class IQNXMLDocument : public IQNUnknown {
public:
    static inline const QUuid IID{"{6E0C7D40-3B1E-4C8F-9D7A-2F8E5B1C0A12}"};

    virtual qn::HResult DocumentElement(QnRef<IQNXMLNode>& root) noexcept = 0;
    // Replaces the document by an empty one whose root element is named name.
    virtual qn::HResult NewRoot(const QString& name, QnRef<IQNXMLNode>& root) noexcept = 0;
    virtual qn::HResult AddChild(IQNXMLNode* parent, const QString& name,
                                 QnRef<IQNXMLNode>& child) noexcept = 0;
    virtual qn::HResult SelectNode(const QString& path, QnRef<IQNXMLNode>& node) noexcept = 0;
    virtual qn::HResult SelectNodes(const QString& path, QList<QnRef<IQNXMLNode>>& nodes) noexcept = 0;
    // Finds the element at an absolute path, creating the missing elements on the way.
    virtual qn::HResult ForceNode(const QString& path, QnRef<IQNXMLNode>& node) noexcept = 0;
    virtual qn::HResult LoadXml(const QString& xml, bool& ok) noexcept = 0;
    virtual qn::HResult SaveToFile(const QString& fileName, bool& ok) noexcept = 0;
    virtual qn::HResult GetXml(QString& xml) noexcept = 0;
    virtual qn::HResult GetLastError(QString& text) noexcept = 0;
};
