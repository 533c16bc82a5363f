#pragma once
// The text form in which typed values are written into XML attributes.
//
// Date-times "yyyy-MM-dd hh:mm:ss:zzz", dates "yyyy-MM-dd", times "hh:mm:ss:zzz"; booleans "1" and
// "0" (the way the database layer stores bits, so the text goes back into SQL unchanged); integers
// and decimal numbers plainly ("12", "-0.5", shortest form that reads back the same); strings as
// they are. An invalid or null value writes an empty text.

#include <QString>
#include <QVariant>
#include <optional>

namespace qnhost {

// The text of value; no value when it has no text form (an infinite number, a list, an image).
std::optional<QString> XmlValueText(const QVariant& value);

} // namespace qnhost
