#pragma once
// Small conversions shared by the whole package: dates as the database and the reports write them,
// hex text for binary and free-text values kept in parameter lists, "name=value" lists, versions and
// SQL quoting.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace qn {

// "yyyy-MM-dd"; an invalid date gives empty text.
QString DateText(const QDate& date);
QString DateText(const QDateTime& dateTime);
// "yyyy-MM-dd HH:mm:ss".
QString DateTimeText(const QDateTime& dateTime);

// Two upper-case hex digits per byte. StreamToHex reads the whole device from its start and puts the
// position back; a sequential device can only give what is left from where it stands.
QString StreamToHex(QIODevice& stream);
QString StrToHex(const QByteArray& bytes);
// Texts are hex-encoded as their UTF-8 bytes, so HexToText gives back the same text.
QString StrToHex(const QString& text);
QString StrToHex(const char* utf8);
// Bytes from pairs of hex digits (either case). An odd last digit is ignored, and decoding stops at
// the first pair that is not hex.
QByteArray HexToStr(const QString& hex);
// HexToStr decoded as UTF-8.
QString HexToText(const QString& hex);

QVariant IfThenVar(bool condition, const QVariant& whenTrue, const QVariant& whenFalse);

// Values of "name=value" lines. The name is matched without regard to case and the first line that
// matches wins. The value is trimmed and converted ("." decimals for ListFloat, a plain decimal
// integer for ListInt); the default is used when the name is absent or the value does not convert.
double ListFloat(const QStringList& lines, const QString& name, double def);
int ListInt(const QStringList& lines, const QString& name, int def);
// The value as written (hex-decoded from UTF-8 first when asked); the default replaces a missing or
// empty value.
QString ListText(const QStringList& lines, const QString& name, const QString& def, bool hexDecode = false);

// "a.b.c.d" as four integers; missing or non-numeric parts are 0 and parts past the fourth are ignored.
std::array<int, 4> ParseVersion(const QString& version);
// The file version as the about box and the update check show it: "8.0.3.48" -> "0008.0000.0003.0048".
QString FileVersionText(const QString& rawVersion);

// A SQL string literal: the text in single quotes with inner single quotes doubled. Every statement
// the package builds quotes its text values through this one routine.
QString QuotedStr(const QString& text);

} // namespace qn
