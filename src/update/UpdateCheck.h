// The checks that decide whether downloaded files may be started: the descriptor's signature
// and the files' SHA-256 sums.
#pragma once

#include <QByteArray>
#include <QString>

namespace UpdateCheck {

// True when `signature` (64 raw bytes) is an Ed25519 signature of `message` by `publicKey`
// (32 bytes). Anything malformed is simply not a valid signature.
bool signatureValid(const QByteArray& message, const QByteArray& signature,
                    const QByteArray& publicKey);

// True when the file's SHA-256 equals `expectedHex` (64 hex digits, either case). An empty or
// malformed expectation never matches.
bool fileMatchesSha256(const QString& path, const QString& expectedHex);

} // namespace UpdateCheck
