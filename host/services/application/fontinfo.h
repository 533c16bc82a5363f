#pragma once
// The font record the package reads (IQNFontInfo) and Qt fonts.

#include "host/api/records.h"

#include <QFont>

namespace qnhost {

// Style code: 1 italic, 2 bold, 3 bold italic, 0 plain.
int FontStyleCode(const QFont& font);
IQNFontInfo FontInfoOf(const QFont& font, bool custom);
// The font of the record; the application font when it is not custom or names no family.
QFont FontOf(const IQNFontInfo& info);

} // namespace qnhost
