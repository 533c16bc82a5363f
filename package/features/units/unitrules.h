#pragma once
// The rules of contract units and their classes apart from where they are kept: the masks of a
// code, a telephone, a postcode, a mobile number and an e-mail address and their refusals, the
// dates of a unit, and where a new class goes in the tree.

#include "common/contactformats.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace unitrules {

// The parent of the classes at the root of the tree.
inline constexpr int kRootParent = -1;

// A code's mask: the prefix (the class's or parent's code) followed by at least one letter or
// digit.
QString CodeMask(const QString& prefix);
// The contact format of a unit's row (telephones, postcode, mobile, e-mail); none for the others.
std::optional<qn::ContactKind> ContactKindOf(const QString& field);
// The mask of a unit's row (telephone, postcode, mobile, e-mail); empty for the others.
QString FieldMask(const QString& field);
// What is wrong with a row's text, empty when nothing (an empty text is never wrong): the
// whole text must match the row's mask.
QString FieldRefusal(const QString& field, const QString& text);
// A code counts as not given when it is empty or only the prefix.
bool CodeMissing(const QString& code, const QString& prefix);
// Whether the code is the prefix followed by letters or digits.
bool CodeFitsPrefix(const QString& code, const QString& prefix);
// The refusal of a typed code that does not fit the prefix; empty when it fits or is empty (an
// empty code is refused on "确定").
QString CodeRefusal(const QString& code, const QString& prefix);
// A validity that ends before the creation, by more than a millisecond.
bool ValidityEndsTooEarly(const QDateTime& created, const QDateTime& validUntil);
// A new unit is valid until this moment.
QDateTime EndOfValidity();

// The parent of a new class beside the current one: the current class's parent, the root level
// when there is no class yet.
int SiblingParent(bool hasClass, int currentParent);
// The parent of a new class below the current one: the current class, the root level when there
// is no class yet.
int ChildParent(bool hasClass, int currentClass);

} // namespace unitrules
