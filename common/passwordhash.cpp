/*
 * Wraps libsodium's string-form password hashing. The library is started once per process. A
 * hashing failure throws, and a malformed stored text simply fails verification.
 */
#include "common/passwordhash.h"

#include <sodium.h>
#include <stdexcept>

namespace qn {

namespace {
void EnsureSodium() {
    // A function-local static makes sodium_init run once; a failure is raised again on every later
    // call.
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("libsodium could not start");
}
} // namespace

QString HashPassword(const QString& password) {
    EnsureSodium();
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before the result is checked, so the throwing path clears the copy too.
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (rc != 0)
        throw std::runtime_error("password hashing failed");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& password, const QString& storedHash) {
    EnsureSodium();
    const QByteArray hash = storedHash.toLatin1();
    // The stored text must fit the library's buffer with its terminating NUL.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    QByteArray utf8 = password.toUtf8();
    const bool ok = crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return ok;
}

} // namespace qn
