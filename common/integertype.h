#pragma once
// Whole-number value types, told apart once for the whole system: the formats, the field
// values, the comparisons, the parameter lists, the XML texts and the database's column kinds
// all ask here rather than list the types themselves.

#include <QMetaType>
#include <QVariant>

namespace qn {

enum class IntegerSign { None, Signed, Unsigned };

// Signed for short, int, long, long long, signed char and char; unsigned for their unsigned
// kin; None for everything else (bool and the floating types included).
IntegerSign IntegerSignOf(QMetaType type);

inline bool IsIntegerType(QMetaType type) {
    return IntegerSignOf(type) != IntegerSign::None;
}
inline bool IsInteger(const QVariant& value) {
    return IsIntegerType(value.metaType());
}
// Wider than 32 bits.
inline bool IsWideInteger(QMetaType type) {
    return IsIntegerType(type) && type.sizeOf() > 4;
}
inline bool IsFloatType(QMetaType type) {
    return type.id() == QMetaType::Double || type.id() == QMetaType::Float;
}

} // namespace qn
