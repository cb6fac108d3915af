// Writing the settings beside the old file, checking the result, and renaming it into place.
#include "settings/SettingsWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

namespace {

// Whether the staged file is whole: QSaveFile in Qt 6.4 misses an error of the last buffered
// write (a full disk) and renames a cut file into place, so the bytes are checked. They are read
// directly, since a QSettings on the same path answers from what Qt remembers of its own write.
// Qt writes each value on one line and escapes line breaks in it; a cut file ends inside a line
// or lacks lines.
bool isWhole(const QString& staged, qsizetype valueCount) {
    QFile file(staged);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith('\n'))
        return false;
    qsizetype valueLines = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('[')) // section names and the gaps between them
            ++valueLines;
    }
    return valueLines == valueCount;
}

} // namespace

bool replaceSettingsFile(const QString& path, const QList<SettingsValue>& values) {
    const QString staged = path + QStringLiteral(".new");
    QFile::remove(staged); // left by a save that was killed; QSettings would merge it
    qsizetype valueCount = 0;
    {
        const QSettings old(path, QSettings::IniFormat);
        const QStringList oldNames = old.allKeys();
        if (old.status() == QSettings::AccessError)
            return false;
        QSettings next(staged, QSettings::IniFormat);
        for (const QString& name : oldNames) {
            if (!name.isEmpty()) // "=text" parses to a name that QSettings cannot address
                next.setValue(name, old.value(name));
        }
        for (const SettingsValue& value : values)
            next.setValue(value.name, value.text);
        valueCount = next.allKeys().size();
        next.sync();
        if (next.status() != QSettings::NoError) {
            next.clear(); // nothing of this attempt may reach the next one through Qt's cache
            QFile::remove(staged);
            return false;
        }
    }
    if (!isWhole(staged, valueCount)) {
        QFile::remove(staged);
        return false;
    }
    if (QFileInfo::exists(path))
        QFile::setPermissions(staged, QFileInfo(path).permissions());
    // rename() replaces the old file in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(staged);
        return false;
    }
    return true;
}
