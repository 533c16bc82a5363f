#pragma once
// The formats of contact data kept with a party (a contract unit and its contact person): a
// telephone, a postcode, a mobile number and an e-mail address, and the refusal of a text that
// is not of its format. The dialogs refuse it as it is typed, the saves again.

#include <QString>

namespace qn {

enum class ContactKind { Phone, Postcode, Mobile, Email };

inline const char* const kPhonePattern =
    "((\\(\\d{3}\\))|(\\d{3}\\-))?(\\(0\\d{2,3}\\)|0\\d{2,3}-)?[1-9]\\d{6,7}";
inline const char* const kPostcodePattern = "\\d{6}";
inline const char* const kMobilePattern = "\\d{11}";
inline const char* const kEmailPattern = "\\w+@\\w+\\.\\w+";

// The pattern the whole text of that kind must match.
QString ContactPattern(ContactKind kind);
// What is wrong with the text, empty when nothing; an empty text is never wrong.
QString ContactRefusal(ContactKind kind, const QString& text);

} // namespace qn
