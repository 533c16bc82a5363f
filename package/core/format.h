#pragma once
// Format: the one routine that builds scripts, messages and service texts from a pattern and a typed
// argument list. Output never depends on the workstation's locale.
//
// A placeholder is  % [index :] [-] [width] [. precision] type  and  %% is a literal percent.
// index, width and precision may be * (taken from the next argument, which must be an Integer);
// an index sets the argument used, and later placeholders without one carry on after it.
// A negative * width left-justifies; a negative * precision counts as none.
//
//   d  Integer, Int64 or an integer Variant; precision = minimum digits, zeros after the sign
//   u  the same as unsigned (an Integer as 32 bits, an Int64 or wide Variant as 64 bits)
//   x  the same in upper-case hexadecimal
//   s  text (WideString, AnsiString, ShortString, PChar, Char, or a Variant as text, a null one
//      as empty); precision = maximum characters, never splitting a surrogate pair
//   f  fixed, precision (default 2) decimals
//   e  scientific, precision (default 15) significant digits: 1.23450000000000E+003
//   g  general, precision (default 15) significant digits, no trailing zeros: 1.5, 100, 1E20
//   n  as f with FormatThousandSeparator every three integer digits
//   m  money: as n with FormatCurrencyDecimals by default and FormatCurrencyString before the number
//   p  a Pointer as 2 * sizeof(void*) upper-case hexadecimal digits
// f, e, g, n and m take an Extended, a Currency or a Variant holding a number (or a qn::Money), never
// an Integer or Int64. A double is first taken to 15 significant digits (so 2.675 is 2.675, not its
// binary neighbour) and then rounded half away from zero; a Currency is formatted from its exact
// decimal value. A value that rounds to zero has no sign. f/n/m precision is at most 18 decimals,
// e/g precision is 1 to 18 digits; NaN and infinities are written NAN, INF and -INF.
//
// Errors raise EConvertError: "Format '<pattern>' invalid or incompatible with argument" for a
// malformed placeholder, an unknown type or an argument of the wrong kind, and
// "No argument for format '<pattern>'" when the argument list runs out.

#include "package/core/varrec.h"

#include <QString>
#include <QStringView>

// The regional settings the system formats with: fixed so every workstation writes the same text.
inline constexpr QChar FormatDecimalSeparator = u'.';
inline constexpr QStringView FormatThousandSeparator = u"";
inline constexpr QStringView FormatCurrencyString = u"";
// The package fixes six currency decimals for the whole process.
inline constexpr int FormatCurrencyDecimals = 6;

QString Format(const QString& pattern, const TArgList& args);
