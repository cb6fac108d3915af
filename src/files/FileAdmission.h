// Every audio file enters here: checked, opened in the player, shown, listed and put at its marker.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Dialogs;
class Shell;
class Texte;
struct Zustand;
class MainDisplay;
namespace audio {
class Player;
}

class RecentFiles;

class FileAdmission {
public:
    // anzeige_auf_0 resets the file displays and closes the player; the window supplies it.
    FileAdmission(Zustand& zustand, MainDisplay& shown, audio::Player& player, Dialogs& dialogs,
                  Shell& shell, const Texte& texte, RecentFiles& recent,
                  std::function<void()> anzeige_auf_0);

    // Closes the open file, then opens this one; true when it is open and ready.
    bool Datei_pruefen(const QString& path);

    // Asked before any file is opened, whatever the way in; false leaves the open file as it
    // was. The worklist claims a listed dictation here.
    std::function<bool(const QString& path)> mayOpen;
    // Runs after a file was opened and put at its marker, whatever the way in.
    std::function<void()> opened;

    // The open-file dialog; a cancelled dialog leaves everything as it was.
    void Datei_laden();

    // Files dropped on the main window: exactly one is opened, several are ignored.
    void dateienAbgelegt(const QStringList& paths);

    // The File menu is about to open: enable what can act now.
    void Datei1Click();

    // The dialog filter for the current mode.
    QString dateifilter() const;

    // Tells the user once per file when the player found that it can be played only up to a
    // point: at the opening, or later on the tick when the decoder meets the damage.
    void nutzbaresEndePruefen();

    // Puts the seconds display, the bar and the player at the shown marker when markers are
    // applied, else the player at the beginning.
    void markeAnwenden();

private:
    // The message of what keeps an existing file out, empty when it may be opened.
    QString refusal(const QString& path) const;
    bool openCompatible(const QString& path);
    enum class Outcome { Opened, Failed, NoLength };
    Outcome openWithGeneralEngine(const QString& path);
    void closeFailedFile();
    void enterOrShowMarker(const QString& path);
    bool superseded(int admission) const { return admission != admissions_; }

    Zustand& zustand_;
    MainDisplay& shown_;
    audio::Player& player_;
    Dialogs& dialogs_;
    Shell& shell_;
    const Texte& texte_;
    RecentFiles& recent_;
    std::function<void()> anzeige_auf_0_;
    // Counts admissions, so one that finds a newer one finished behind its message box stops.
    int admissions_ = 0;
    bool endTold_ = false; // the open file's usable end was told
};
