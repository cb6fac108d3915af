// Custom keyboard shortcuts of GNOME's settings daemon, written with the gsettings command: for
// desktops without the GlobalShortcuts portal, keys that run the program's command-line actions.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class GnomeShortcuts {
public:
    struct Entry {
        QString name;    // shown in GNOME's keyboard settings
        QString command; // run as GNOME runs commands: split like a shell, never through one
        QString binding; // a key name such as "F4"
    };

    static const QString kListSchema;
    static const QString kEntrySchema;
    static const QString kFolder;

    // The keyboard's auto-repeat as GNOME sets it; its defaults where gsettings cannot tell.
    struct Repeat {
        int delayMs = 500;
        int intervalMs = 30;
    };
    static Repeat keyboardRepeat();

    // True where gsettings and the settings daemon's schema are installed.
    static bool available();
    // Writes the entries as horchwerk-1, horchwerk-2, ... and adds them to the list of custom
    // shortcuts, keeping every other entry there; an earlier run's entries are replaced. False
    // when gsettings failed.
    static bool add(const std::vector<Entry>& entries);

    // The entries that add() wrote and that are still in the list of custom shortcuts, as
    // they stand now (the user may have changed their keys); none where gsettings failed.
    static std::vector<Entry> ours();

    // GVariant text of a string and of a list of strings.
    static QString quoted(const QString& text);
    static QString listText(const QStringList& items);
    // The strings of a list as gsettings prints it ("@as []", "['/a/', '/b/']").
    static QStringList parseList(const QString& text);
    // The string of a GVariant text as gsettings prints it ("'F4'", "'it\\'s'").
    static QString parseString(const QString& text);
    // A path as a command line word: quoted where it holds anything but plain characters.
    static QString shellWord(const QString& word);

private:
    static bool run(const QStringList& arguments, QString* output = nullptr);
};
