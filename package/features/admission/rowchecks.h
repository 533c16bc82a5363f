#pragma once
// What a registration row refuses as the clerk leaves it: the age out of range, a telephone
// number, mobile number or e-mail address not in its form.

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// The rows whose typed form is checked, with the text of the refusal ("%1" the text typed).
const QList<std::pair<QString, QString>>& RegistrationFormMessages();
// Raises "年龄[..]超出有效范围.范围1～150." unless the age is a whole number from 1 to 150.
void CheckRegistrationAge(const QVariant& typed);
