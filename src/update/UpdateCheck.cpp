// Ed25519 through the update's library (libsodium); the file hash through Qt, read in pieces.
#include "update/UpdateCheck.h"

#include "update/UpdateLibrary.h"

#include <QCryptographicHash>
#include <QFile>

bool UpdateCheck::signatureValid(const QByteArray& message, const QByteArray& signature,
                                 const QByteArray& publicKey) {
    // Without the library nothing can be checked, so nothing counts as signed.
    const UpdateFunctions* library = updateFunctions();
    return library && library->signatureValid(message, signature, publicKey);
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
