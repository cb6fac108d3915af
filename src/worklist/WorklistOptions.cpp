// A folder list reads from one line per folder, or from a list written by hand ("a, b").
#include "worklist/WorklistOptions.h"

#include "settings/SettingsWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QSysInfo>

namespace worklist {

namespace {

// Parses the stored text, so a value stored as "15" or 15 is read alike; anything that does not
// parse or lies outside lowest..highest gives the fallback, e.g. Ruhezeit=700 against 0..600 keeps
// 2.
int number(const QSettings& s, const char* key, int fallback, int lowest, int highest) {
    bool ok = false;
    const int value = s.value(QLatin1String(key)).toString().toInt(&ok);
    return ok && value >= lowest && value <= highest ? value : fallback;
}

bool flag(const QSettings& s, const char* key, bool fallback) {
    // Trimmed and lowercased so " TRUE " counts; only true, 1, false and 0 are understood, and any
    // other text keeps the fallback.
    const QString text = s.value(QLatin1String(key)).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

} // namespace

WorklistOptions readWorklistOptions(const QString& settingsFile) {
    QSettings s(settingsFile, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Arbeitsliste"));
    WorklistOptions o;
    // QSettings in INI format reads an unquoted "a, b" as a string list; anything else arrives as
    // one string and is split at line breaks, the form saveWorklistChoices writes.
    const QVariant stored = s.value(QStringLiteral("Ordner"));
    const QStringList named = stored.typeId() == QMetaType::QStringList
                                  ? stored.toStringList()
                                  : stored.toString().split(QLatin1Char('\n'));
    for (const QString& folder : named) {
        const QString trimmed = folder.trimmed();
        // Duplicates are compared after cleanPath, so "/x/y/" and "/x/y" keep one entry; blank and
        // relative lines are dropped.
        if (QDir::isAbsolutePath(trimmed) && !o.folders.contains(QDir::cleanPath(trimmed)))
            o.folders << QDir::cleanPath(trimmed);
    }
    // Each fallback is the struct's default, so an absent or out-of-range key leaves that default
    // in place.
    o.settleSeconds = number(s, "Ruhezeit", o.settleSeconds, 0, 600);
    o.pollSeconds = number(s, "Abfrage", o.pollSeconds, 1, 600);
    o.pollOnly = flag(s, "NurAbfragen", o.pollOnly);
    o.abandonMinutes = number(s, "VerlassenNach", o.abandonMinutes, 1, 24 * 60);
    o.refreshSeconds = number(s, "Auffrischen", o.refreshSeconds, 1, 3600);
    o.moveDone = flag(s, "ErledigtVerschieben", o.moveDone);
    o.openNextAfterDone = flag(s, "DanachNaechstes", o.openNextAfterDone);
    return o;
}

bool saveWorklistChoices(const QString& settingsFile, const WorklistOptions& options) {
    const auto flagText = [](bool on) {
        return on ? QStringLiteral("true") : QStringLiteral("false");
    };
    // Only these four keys are passed; the folders are joined with line breaks, which the reader
    // splits again.
    return replaceSettingsFile(
        settingsFile,
        {{QStringLiteral("Arbeitsliste/Ordner"), options.folders.join(QLatin1Char('\n'))},
         {QStringLiteral("Arbeitsliste/ErledigtVerschieben"), flagText(options.moveDone)},
         {QStringLiteral("Arbeitsliste/DanachNaechstes"), flagText(options.openNextAfterDone)},
         {QStringLiteral("Arbeitsliste/VerlassenNach"), QString::number(options.abandonMinutes)}});
}

} // namespace worklist

namespace worklist {

// Hashing the machine id with the settings path gives two settings files on one machine different
// identities; 16 hex digits of the SHA-1 are kept.
QString worklistIdentity(const QString& settingsFile) {
    // Derived, not stored: the start must not write a settings file it has not read yet.
    const QByteArray seed = QSysInfo::machineUniqueId() + '\n' + settingsFile.toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace worklist
