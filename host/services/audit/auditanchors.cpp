/*
 * Ties the audit chain in Sys_Audit to an external file. Anchor reads the chain's last row id and
 * hash, signs them with a UTC time using a libsodium Ed25519 secret key, and appends one line per
 * anchor. Verify checks each line's signature against the public key on that line, then checks
 * that the anchored row still exists with the same hash. NewKey writes the key file that Anchor
 * reads, and never replaces an existing one.
 */
#include "host/services/audit/auditanchors.h"

#include "database/engine/connection.h"
#include "host/services/session/hosterror.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <sodium.h>

namespace qnhost {

namespace {

void ReadySodium() {
    // The static runs sodium_init once per process; every call rechecks the stored result.
    static const int ready = sodium_init();
    if (ready < 0)
        throw EHostError(QStringLiteral("加密库初始化失败."));
}

QByteArray Signed(qint64 length, const QString& hash, const QString& time) {
    // Fields are joined with the 0x1F separator. The "-" that stands for an empty hash is not what
    // gets signed: an empty chain signs length 0, an empty hash and the time.
    return QStringList{QStringLiteral("quinel-audit-anchor"), QString::number(length), hash, time}
        .join(QChar(0x1F))
        .toUtf8();
}

// The chain's length and the hash of its last row, read from the rows themselves.
std::pair<qint64, QString> ChainEnd(qndb::Connection& db) {
    const qndb::RowSet last =
        db.Run(QStringLiteral("SELECT AuditID, RowHash FROM Sys_Audit ORDER BY AuditID DESC LIMIT 1"));
    if (last.IsEmpty())
        return {0, QString()};
    return {last.Value(0, 0).toLongLong(), last.Value(0, 1).toString()};
}

} // namespace

QString AuditAnchors::NewKey(const QString& keyFile) {
    ReadySodium();
    // An existing file is refused here, and NewOnly repeats the guard when the file is opened.
    if (QFileInfo::exists(keyFile))
        throw EHostError(QStringLiteral("密钥文件[%1]已经存在.").arg(keyFile));
    unsigned char pub[crypto_sign_PUBLICKEYBYTES];
    unsigned char secret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pub, secret);
    const QByteArray publicHex = QByteArray(reinterpret_cast<const char*>(pub), sizeof pub).toHex();
    QByteArray secretHex = QByteArray(reinterpret_cast<const char*>(secret), sizeof secret).toHex();
    // The raw secret is wiped once its hex copy exists, and the hex copy is wiped after the write.
    sodium_memzero(secret, sizeof secret);
    QFile file(keyFile);
    // Made readable by its owner only before the secret goes in.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EHostError(QStringLiteral("不能写密钥文件[%1].").arg(keyFile));
    file.write("public=" + publicHex + "\nsecret=" + secretHex + "\n");
    sodium_memzero(secretHex.data(), size_t(secretHex.size()));
    file.close();
    return QString::fromLatin1(publicHex);
}

QString AuditAnchors::Anchor(qndb::Connection& db, const QString& anchorsFile, const QString& keyFile) {
    ReadySodium();
    QFile key(keyFile);
    if (!key.open(QIODevice::ReadOnly))
        throw EHostError(QStringLiteral("不能读取密钥文件[%1].").arg(keyFile));
    QByteArray publicHex, secretHex;
    // Lines other than public= and secret= are ignored; if a key repeats, its last value wins.
    while (!key.atEnd()) {
        const QByteArray line = key.readLine().trimmed();
        if (line.startsWith("public="))
            publicHex = line.mid(7);
        else if (line.startsWith("secret="))
            secretHex = line.mid(7);
    }
    QByteArray secret = QByteArray::fromHex(secretHex);
    sodium_memzero(secretHex.data(), size_t(secretHex.size()));
    // Both halves must decode to libsodium's exact sizes; a missing line decodes to empty and
    // fails here.
    if (secret.size() != crypto_sign_SECRETKEYBYTES ||
        QByteArray::fromHex(publicHex).size() != crypto_sign_PUBLICKEYBYTES)
        throw EHostError(QStringLiteral("密钥文件[%1]格式不对.").arg(keyFile));
    // The chain end is read only after the key passes the checks, so a bad key file never reaches
    // the database.
    const auto [length, hash] = ChainEnd(db);
    // The time text goes into both the signed message and the line, and Verify rebuilds the
    // message from that same text.
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QByteArray message = Signed(length, hash, time);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.constData()),
                         quint64(message.size()), reinterpret_cast<const unsigned char*>(secret.constData()));
    sodium_memzero(secret.data(), size_t(secret.size()));
    // Six space-separated fields, as Verify expects: the word anchor, the length, the hash or "-",
    // the time, the public key hex and the signature hex.
    const QString line =
        QStringLiteral("anchor %1 %2 %3 %4 %5")
            .arg(QString::number(length), hash.isEmpty() ? QStringLiteral("-") : hash, time,
                 QString::fromLatin1(publicHex),
                 QString::fromLatin1(
                     QByteArray(reinterpret_cast<const char*>(signature), sizeof signature).toHex()));
    QFile anchors(anchorsFile);
    // Append keeps earlier anchors.
    if (!anchors.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EHostError(QStringLiteral("不能写锚点文件[%1].").arg(anchorsFile));
    anchors.write(line.toUtf8() + '\n');
    return line;
}

AnchorCheck AuditAnchors::Verify(qndb::Connection& db, const QString& anchorsFile) {
    ReadySodium();
    AnchorCheck check;
    QFile anchors(anchorsFile);
    if (!anchors.open(QIODevice::ReadOnly))
        throw EHostError(QStringLiteral("不能读取锚点文件[%1].").arg(anchorsFile));
    // Only non-empty lines are counted, so blank lines do not shift anchor numbers in the reasons.
    int number = 0;
    while (!anchors.atEnd()) {
        const QString line = QString::fromUtf8(anchors.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        ++number;
        // Records the first failure and returns the check, which ends the scan there.
        const auto broken = [&](const QString& reason) {
            check.ok = false;
            check.brokenAt = number;
            check.reason = QStringLiteral("第%1个锚点: %2").arg(number).arg(reason);
            return check;
        };
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        bool numeric = false;
        // value(1) answers empty text for a short line, so this parse can run before the size
        // check and simply fail.
        const qint64 length = parts.value(1).toLongLong(&numeric);
        if (parts.size() != 6 || parts[0] != QLatin1String("anchor") || !numeric)
            return broken(QStringLiteral("格式不对"));
        const QString hash = parts[2] == QLatin1String("-") ? QString() : parts[2];
        const QByteArray publicKey = QByteArray::fromHex(parts[4].toLatin1());
        const QByteArray signature = QByteArray::fromHex(parts[5].toLatin1());
        // The message is rebuilt from the line's own fields, so a change to any of them fails the
        // signature check.
        const QByteArray message = Signed(length, hash, parts[3]);
        // Wrong sizes are rejected before libsodium reads the buffers.
        if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES ||
            crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                        reinterpret_cast<const unsigned char*>(message.constData()),
                                        quint64(message.size()),
                                        reinterpret_cast<const unsigned char*>(publicKey.constData())) != 0)
            return broken(QStringLiteral("签名不对"));
        // An anchor of an empty chain has no row to compare, so check.anchors is not increased for
        // it.
        if (length == 0)
            continue;
        const qndb::RowSet row =
            db.Run(QStringLiteral("SELECT RowHash FROM Sys_Audit WHERE AuditID = ?"), {length});
        if (row.IsEmpty())
            return broken(QStringLiteral("审计链已不到第%1条(锚定于%2)").arg(length).arg(parts[3]));
        // A different hash means the row at that id is no longer the one that was anchored.
        if (row.Value(0, 0).toString() != hash)
            return broken(QStringLiteral("第%1条已不是锚定时的记录(锚定于%2)").arg(length).arg(parts[3]));
        ++check.anchors;
    }
    // Reaching here means every non-empty line passed.
    return check;
}

} // namespace qnhost
