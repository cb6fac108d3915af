// The sentences come from the text table; the report adds the names and the kept copy.
#include "SettingsMessages.h"

#include "SettingsStore.h"
#include "i18n/Texte.h"

QString settingsLoadMessage(const Texte& texte, const SettingsLoadReport& report) {
    QString text = texte.txt_Meldung_Einstellungen_unlesbar;
    if (!report.unusableValues.isEmpty())
        text += QStringLiteral("\n\n") + report.unusableValues.join(QStringLiteral(", "));
    if (!report.keptCopy.isEmpty())
        text += QStringLiteral("\n\n") + texte.txt_Meldung_Einstellungen_Kopie + report.keptCopy;
    return text;
}
