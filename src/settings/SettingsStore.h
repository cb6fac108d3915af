// The settings store: loads the run state and the window position at start, saves them whole.
#pragma once

#include <QMap>
#include <QPoint>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct Zustand;

// What a load met that the user should hear about; the load itself always completes.
struct SettingsLoadReport {
    QSettings::Status fileStatus = QSettings::NoError; // lines that do not parse, or no read access
    QStringList unusableValues; // names of stored values passed over for their defaults
    QString keptCopy; // the file as it was found, copied aside before any save replaces it

    bool clean() const { return fileStatus == QSettings::NoError && unusableValues.isEmpty(); }
};

// The window edges a load found; an edge that was absent or unusable is none.
struct StoredPlacement {
    std::optional<int> left;
    std::optional<int> top;
};

class SettingsStore {
public:
    struct Locations {
        QString settingsFile;
        QStringList updateFolders; // where an earlier update may have left its files

        // $XDG_CONFIG_HOME/Quellmark/Horchwerk.conf; the program's folder and
        // $XDG_DATA_HOME/Quellmark/Horchwerk/, where downloads go when the former is read-only.
        static Locations standard();
    };

    // Files_ordnen tidies the recent list once the stored entries are in.
    SettingsStore(Zustand& zustand, std::function<void()> Files_ordnen,
                  Locations locations = Locations::standard());

    // A value that is absent or unusable leaves its default, and the rest is still read.
    SettingsLoadReport iniladen();

    // The window edges found by the last load.
    const StoredPlacement& placement() const { return placement_; }
    // Where the window stands now; the next save stores it.
    void setWindowPosition(QPoint topLeft) { windowPosition_ = topLeft; }

    // False when the file could not be replaced; the previous file then stays as it was.
    bool inispeichern();

    // The update server and web pages; the built-in address unless the settings name another.
    const QString& serverHost() const { return serverHost_; }
    // Device paths that replace the default device of a port name ("COM1" to "COM8").
    const QMap<QString, QString>& portOverrides() const { return portOverrides_; }
    const Locations& locations() const { return locations_; }
    // Lets a Wayland desktop grant the typing again without asking (empty: ask); kept as it is.
    const QString& waylandRestoreToken() const { return waylandRestoreToken_; }
    void setWaylandRestoreToken(const QString& token) { waylandRestoreToken_ = token; }
    // What a Wayland desktop answered for each key in earlier runs; kept as it is.
    const QStringList& waylandShortcuts() const { return waylandShortcuts_; }
    void setWaylandShortcuts(const QStringList& history) { waylandShortcuts_ = history; }

private:
    QString keepCopyOfFile() const;
    void warnAbout(const SettingsLoadReport& report) const;

    Zustand& z_;
    StoredPlacement placement_;
    QPoint windowPosition_;
    std::function<void()> Files_ordnen_;
    Locations locations_;
    QString serverHost_;
    QMap<QString, QString> portOverrides_;
    QString waylandRestoreToken_;
    QStringList waylandShortcuts_;
};
