#pragma once
// Passwords are kept only as salted hashes (libsodium's crypto_pwhash, Argon2id). The text
// stored holds the algorithm, its costs, the salt and the hash; never the password.

#include <QString>

namespace qnhost {

// Raises std::runtime_error when the library cannot hash (out of memory).
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& password, const QString& storedHash);

} // namespace qnhost
