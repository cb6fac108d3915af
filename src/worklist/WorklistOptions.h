// The worklist's stored values, in the section "Arbeitsliste" of the settings file.
#pragma once

#include <QString>
#include <QStringList>

namespace worklist {

struct WorklistOptions {
    QStringList folders;           // Ordner: absolute paths
    int settleSeconds = 2;         // Ruhezeit: a copy stood still this long is complete
    int pollSeconds = 5;           // Abfrage: where no change notice comes (shares)
    bool pollOnly = false;         // NurAbfragen: poll every folder, as on a share
    int abandonMinutes = 10;       // VerlassenNach: a claim not refreshed this long is abandoned
    int refreshSeconds = 60;       // Auffrischen: how often the open dictation's claim is renewed
    bool moveDone = true;          // ErledigtVerschieben: into "Erledigt", else a recorded state
    bool openNextAfterDone = true; // DanachNaechstes
    QString identity; // tells this installation's claims from a colleague's of the same login
};

// Values that are absent or out of range keep their defaults; relative folders are dropped.
WorklistOptions readWorklistOptions(const QString& settingsFile);
// Stores what the typist chooses (the folders, one per line, whether Done moves, whether the next
// one opens after it, the minutes until a claim is abandoned), leaving every other value as it
// was. False when the file could not be replaced; it then stays as it was.
bool saveWorklistChoices(const QString& settingsFile, const WorklistOptions& options);
// The identity of this machine's program with this settings file; the same after a restart, so
// that a typist's own claim stays hers.
QString worklistIdentity(const QString& settingsFile);

} // namespace worklist
