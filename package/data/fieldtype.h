#pragma once
// The kinds of value a table field holds. The numbers are the field-type codes that cross the host
// boundary (IQNField::GetDataType), so they never change.

enum TFieldType {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBlob = 15,
    ftMemo = 16,
    ftWideString = 24,
    ftLargeint = 25,
};

// Texts: ftString, ftMemo, ftWideString.
bool IsTextType(TFieldType type);
// Whole numbers: ftSmallint, ftInteger, ftWord, ftLargeint.
bool IsIntegerType(TFieldType type);
// Exact amounts held as qn::Money: ftCurrency, ftBCD.
bool IsMoneyType(TFieldType type);
// Whole numbers, amounts and ftFloat.
bool IsNumericType(TFieldType type);
// ftDate, ftTime, ftDateTime.
bool IsDateTimeType(TFieldType type);
