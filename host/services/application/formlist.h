#pragma once
// The lists a package answers as XML: its functions (command -1) and its open windows (command -3).
//
//   <FormList Ver="2.8" Cmd="-1"><Item ID="301" FormClass="..." Caption="...">description</Item>...
//   <FormList Cmd="-3"><Item ID="301" FormClass="..." Caption="..." Visible="1" Handle="123"/>...

#include <QList>
#include <QString>
#include <optional>

namespace qnhost {

struct FormListItem {
    int id = 0;
    QString formClass;
    QString caption;
    QString description;
    bool visible = true;
    quintptr handle = 0;
};

struct FormList {
    QString version;
    QString command;
    QList<FormListItem> items;
};

// No list when the text is not XML or its root is not FormList; error tells why.
std::optional<FormList> ParseFormList(const QString& xml, QString* error = nullptr);

} // namespace qnhost
