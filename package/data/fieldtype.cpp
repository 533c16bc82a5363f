/*
 * Sorts field-type codes into the groups that value conversion and filter comparison branch on.
 * Each predicate is a plain membership test, and IsNumericType is built from the integer and money
 * groups plus ftFloat.
 */
#include "package/data/fieldtype.h"

bool IsTextType(TFieldType type) {
    return type == ftString || type == ftMemo || type == ftWideString;
}

bool IsIntegerType(TFieldType type) {
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftLargeint;
}

bool IsMoneyType(TFieldType type) {
    return type == ftCurrency || type == ftBCD;
}

bool IsNumericType(TFieldType type) {
    return IsIntegerType(type) || IsMoneyType(type) || type == ftFloat;
}

bool IsDateTimeType(TFieldType type) {
    return type == ftDate || type == ftTime || type == ftDateTime;
}
