#pragma once
// Secrets never reach the log: in a statement's text as the data module logs it, the value set to
// a parameter whose name says it is a secret (a password, a card password VAA67, a key) becomes
// "******", whether set as text ("SET @Debug_Password = 'x'") or written as "Password=x".

#include <QString>

namespace qnhost {

QString MaskSecrets(const QString& text);

} // namespace qnhost
