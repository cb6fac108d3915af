// The readers take a path, so each fuzz input goes to one file of the process's own.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

inline QString writeFuzzInput(const uint8_t* data, size_t size, const QString& extension) {
    const QString path =
        QDir::temp().filePath(QStringLiteral("horch-fuzz-%1%2").arg(::getpid()).arg(extension));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}
