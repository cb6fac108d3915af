// One sentence in the four languages of the text table.
#include "update/UpdateTexts.h"

#include "i18n/TextSets.h"

QString txt_Update_nicht_echt(const QString& sprache) {
    // textSetFor picks the set from `sprache` as the text table does; English breaks out of the
    // switch and shares the return below.
    switch (textSetFor(sprache)) {
    case TextSet::German:
        return QStringLiteral("Das Update konnte nicht als echt bestätigt werden und wurde nicht "
                              "installiert. Die geladenen Dateien wurden gelöscht.");
    case TextSet::French:
        return QStringLiteral("La mise à jour n'a pas pu être authentifiée et n'a pas été "
                              "installée. Les fichiers téléchargés ont été supprimés.");
    case TextSet::Italian:
        return QStringLiteral("Non è stato possibile verificare l'aggiornamento, che non è stato "
                              "installato. I file scaricati sono stati eliminati.");
    case TextSet::English:
        break;
    }
    // Reached for English and for any set the switch does not name, so every language gets a
    // sentence.
    return QStringLiteral("The update could not be verified and was not installed. The "
                          "downloaded files have been deleted.");
}
