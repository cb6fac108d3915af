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

const QStringList& acceptedAudioExtensions() {
    // What dictations arrive as today: recorders, phones (M4A, AMR, 3GP), messengers (Opus, Ogg,
    // WebM) and cameras (MP4, MOV), beside the classic WAV, MP3 and WMA.
    static const QStringList accepted = {
        QStringLiteral(".wav"),  QStringLiteral(".mp3"),  QStringLiteral(".wma"),
        QStringLiteral(".m4a"),  QStringLiteral(".aac"),  QStringLiteral(".mp4"),
        QStringLiteral(".mov"),  QStringLiteral(".3gp"),  QStringLiteral(".opus"),
        QStringLiteral(".ogg"),  QStringLiteral(".oga"),  QStringLiteral(".webm"),
        QStringLiteral(".flac"), QStringLiteral(".amr"),  QStringLiteral(".aif"),
        QStringLiteral(".aiff"), QStringLiteral(".aifc"), QStringLiteral(".mp2")};
    return accepted;
}

bool isAcceptedAudioExtension(const QString& lowerCaseExtension) {
    return acceptedAudioExtensions().contains(lowerCaseExtension);
}

QString dateiMeldung(const QString& path, const QString& text) {
    // Two line breaks stand where the message once had two carriage returns: one empty line.
    return QLatin1Char('"') + path + QLatin1Char('"') + QStringLiteral("\n\n") + text;
}

} // namespace files
