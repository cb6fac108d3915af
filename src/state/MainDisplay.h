// What the main window shows, as values: the core writes them, the window mirrors each change.
#pragma once

#include "state/PositionBar.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

// A status panel: a caption and the key in use. A key that does not reach the program (another
// program holds it, the desktop gave none) shows as no key, with the reason as the tooltip.
struct KeyPanel {
    QString caption;
    QString key;
    QString unavailable; // why the key does not work; empty while it does
    bool operator==(const KeyPanel&) const = default;

    // What a panel shows for a key that does not work.
    static const QString kNoKey;
    // The caption and the key, or no key.
    QString text() const { return caption + (unavailable.isEmpty() ? key : kNoKey); }
};

class MainDisplay : public QObject {
    Q_OBJECT

public:
    enum class Field {
        Second,      // the seconds display as it stands: "000" before any file, then a number
        Length,      // the length in whole seconds
        Status,      // "Wiedergabe", "Pause", "Bereit" or empty
        Path,        // the open file's path, empty while none is open
        Marker,      // the open file's marker second; none is different from 0
        Lamps,       // the rewind and play pedal lamps
        Diagnostics, // the bar's and the player's positions, and the file and marker entries
        Panels,      // the key-assignment texts of the status bar, the worklist's too
        FileMenu,    // the delete item and the five recent items
    };
    Q_ENUM(Field)

    struct RecentItem {
        QString path;
        bool visible = true; // until the recent list is first tidied
        bool enabled = true;
    };

    PositionBar bar;

    const QString& second() const { return second_; }
    void setSecond(const QString& text) { set(second_, text, Field::Second); }
    const QString& length() const { return length_; }
    void setLength(const QString& text) { set(length_, text, Field::Length); }
    const QString& status() const { return status_; }
    void setStatus(const QString& text) { set(status_, text, Field::Status); }
    const QString& path() const { return path_; }
    void setPath(const QString& path) { set(path_, path, Field::Path); }
    std::optional<int> marker() const { return marker_; }
    void setMarker(std::optional<int> second) { set(marker_, second, Field::Marker); }

    bool rewindLamp() const { return rewindLamp_; }
    bool playLamp() const { return playLamp_; }
    void setLamps(bool rewind, bool play);
    void setPlayLamp(bool on) { setLamps(rewindLamp_, on); }

    const QString& barDiagnostic() const { return barDiagnostic_; }
    const QString& playerDiagnostic() const { return playerDiagnostic_; }
    void setPositions(const QString& bar, const QString& player);
    const QString& fileEntry() const { return fileEntry_; }
    void setFileEntry(const QString& text) { set(fileEntry_, text, Field::Diagnostics); }
    const QString& markerEntry() const { return markerEntry_; }
    void setMarkerEntry(const QString& text) { set(markerEntry_, text, Field::Diagnostics); }

    const std::array<KeyPanel, 4>& panels() const { return panels_; }
    void setPanels(const std::array<KeyPanel, 4>& panels) { set(panels_, panels, Field::Panels); }
    // The worklist's commands that have a key, in the order Next, Done, Hand back; none: the
    // status bar shows no row for them.
    const QList<KeyPanel>& worklistPanels() const { return worklistPanels_; }
    void setWorklistPanels(const QList<KeyPanel>& panels) {
        set(worklistPanels_, panels, Field::Panels);
    }

    bool canDelete() const { return canDelete_; }
    void setCanDelete(bool enabled) { set(canDelete_, enabled, Field::FileMenu); }
    const std::array<RecentItem, 5>& recentItems() const { return recent_; }
    void setRecentItem(int index, const RecentItem& item);

signals:
    void changed(MainDisplay::Field field);

private:
    template <class T> void set(T& member, const T& value, Field field) {
        member = value;
        emit changed(field);
    }

    QString second_;
    QString length_;
    QString status_;
    QString path_;
    std::optional<int> marker_;
    bool rewindLamp_ = false;
    bool playLamp_ = false;
    QString barDiagnostic_;
    QString playerDiagnostic_;
    QString fileEntry_;
    QString markerEntry_;
    std::array<KeyPanel, 4> panels_;
    QList<KeyPanel> worklistPanels_;
    bool canDelete_ = false;
    std::array<RecentItem, 5> recent_;
};
