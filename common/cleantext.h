#pragma once
// Text that came from outside (typed, pasted, read from a card) as the database can take it: a NUL
// or half of a surrogate pair is no character, and either would end a statement's text or turn a
// look-up into something else. They are dropped, everything else is kept as it is.

#include <QString>

namespace qn {

QString WithoutInvalidCodeUnits(const QString& text);

} // namespace qn
