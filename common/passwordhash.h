#pragma once
// Passwords (the users', the refund password, visit cards') are kept only as salted hashes (libsodium's
// crypto_pwhash, Argon2id). The text stored holds the algorithm, its costs, the salt and the hash; never the
// password.

#include <QString>

namespace qn {

// Raises std::runtime_error when the library cannot hash (out of memory).
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& password, const QString& storedHash);

} // namespace qn
