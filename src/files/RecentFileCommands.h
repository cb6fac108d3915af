// The File menu's recent entries, the reopening of the last edited file, and the deletion.
#pragma once

#include <functional>

class Dialogs;
class Shell;
class Texte;
struct Zustand;
class MainDisplay;

class FileAdmission;

class RecentFileCommands {
public:
    // anzeige_auf_0 resets the displays and closes the player; zurMarkierungspringen moves to
    // the current file's marker. The window supplies both.
    RecentFileCommands(Zustand& zustand, MainDisplay& shown, Dialogs& dialogs, Shell& shell,
                       const Texte& texte, FileAdmission& admission,
                       std::function<void()> anzeige_auf_0,
                       std::function<void()> zurMarkierungspringen);

    // The menu item of entry 1 to 5 was clicked.
    void FileClick(int entry);

    // Reopens aktuellesFile at start-up and puts it at its marker.
    void letzte_Datei_laden();

    // Asks, then moves the current file to the trash and closes it.
    void lschen1Click();

private:
    Zustand& zustand_;
    MainDisplay& shown_;
    Dialogs& dialogs_;
    Shell& shell_;
    const Texte& texte_;
    FileAdmission& admission_;
    std::function<void()> anzeige_auf_0_;
    std::function<void()> zurMarkierungspringen_;
};
