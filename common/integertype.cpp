/*
 * Sorts a meta type by its id into signed integer, unsigned integer or neither; plain char is
 * counted as signed, and bool falls to None.
 */
#include "common/integertype.h"

namespace qn {

IntegerSign IntegerSignOf(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        return IntegerSign::Signed;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return IntegerSign::Unsigned;
    default:
        return IntegerSign::None;
    }
}

} // namespace qn
