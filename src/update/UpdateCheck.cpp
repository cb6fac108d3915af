// Ed25519 through libsodium; the file hash through Qt, read in pieces.
#include "update/UpdateCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <sodium.h>

bool UpdateCheck::signatureValid(const QByteArray& message, const QByteArray& signature,
                                 const QByteArray& publicKey) {
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

bool UpdateCheck::fileMatchesSha256(const QString& path, const QString& expectedHex) {
    const QByteArray expected = QByteArray::fromHex(expectedHex.trimmed().toLatin1());
    if (expected.size() != QCryptographicHash::hashLength(QCryptographicHash::Sha256) ||
        expected.toHex() != expectedHex.trimmed().toLower().toLatin1())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return hash.result() == expected;
}
