// Path checks shared by the admission and the recent list.
#include "files/PathRules.h"

#include <QDir>
#include <QFileInfo>

namespace files {

QString absoluteCleanPath(const QString& path) {
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool fileExists(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

QString ExtractFileExt(const QString& path) {
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= nameStart ? path.mid(dot) : QString();
}

bool isAcceptedAudioExtension(const QString& lowerCaseExtension) {
    return lowerCaseExtension == QLatin1String(".wav") ||
           lowerCaseExtension == QLatin1String(".mp3") ||
           lowerCaseExtension == QLatin1String(".wma");
}

QString dateiMeldung(const QString& path, const QString& text) {
    // Two line breaks stand where the message once had two carriage returns: one empty line.
    return QLatin1Char('"') + path + QLatin1Char('"') + QStringLiteral("\n\n") + text;
}

} // namespace files
