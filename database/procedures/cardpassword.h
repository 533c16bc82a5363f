#pragma once
// A visit card's password is kept only as a salted hash (libsodium's crypto_pwhash, Argon2id, as
// the log-in keeps the users' passwords): the text stored holds the algorithm, its costs, the
// salt and the hash; never the password.

#include <QString>

namespace qndb {

// Raises std::runtime_error when the library cannot hash (out of memory).
QString HashCardPassword(const QString& password);
bool CardPasswordMatches(const QString& password, const QString& storedHash);

} // namespace qndb
