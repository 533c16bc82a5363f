#pragma once
// The captions the look-up window heads its columns with: the system's column codes by what a
// clerk calls them. A column the catalogue does not know is headed by its name.

#include <QString>

namespace qnhost {

QString ColumnCaption(const QString& column);

} // namespace qnhost
