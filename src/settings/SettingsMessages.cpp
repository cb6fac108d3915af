// German for a German desktop, English elsewhere, like the rest of this port's own messages.
#include "SettingsMessages.h"

#include "SettingsStore.h"

namespace {

bool german(const QString& sprache) {
    return sprache == QLatin1String("Deutsch");
}

} // namespace

QString settingsLoadMessage(const QString& sprache, const SettingsLoadReport& report) {
    const QString names = report.unusableValues.join(QStringLiteral(", "));
    QString text = german(sprache)
                       ? QStringLiteral("Einige gespeicherte Einstellungen waren nicht lesbar und "
                                        "wurden durch die Vorgaben ersetzt.")
                       : QStringLiteral("Some stored settings could not be read and were replaced "
                                        "by their defaults.");
    if (!names.isEmpty())
        text += QStringLiteral("\n\n") + names;
    if (!report.keptCopy.isEmpty())
        text += (german(sprache) ? QStringLiteral("\n\nDie Datei, wie sie war: ")
                                 : QStringLiteral("\n\nThe file as it was: ")) +
                report.keptCopy;
    return text;
}

QString settingsSaveMessage(const QString& sprache) {
    return german(sprache)
               ? QStringLiteral("Die Einstellungen konnten nicht gespeichert werden (Datenträger "
                                "voll oder schreibgeschützt). Die zuletzt gespeicherten bleiben "
                                "erhalten.")
               : QStringLiteral("The settings could not be saved (disk full or read-only). The "
                                "last saved settings are kept.");
}
