// The USB pedal units: found among the hidraw devices, opened, followed as they are plugged in
// and pulled out, and read into the pedals held on any of them.
#pragma once

#include "pedal/HidPedalModels.h"
#include "pedal/UsbPedalUnit.h"
#include "platform/hid/HidrawDevices.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

struct Zustand;
class QFileSystemWatcher;
class QSocketNotifier;
class UdevHidrawMonitor;

// A pedal unit that the last rescan saw, whether or not it could be opened.
struct UsbPedalSighting {
    QString model;
    QString node;
    int openError = 0; // errno of opening its node; 0 when it is open
};

class UsbPedals : public QObject {
    Q_OBJECT

public:
    explicit UsbPedals(Zustand& zustand, HidrawRoots roots = {}, QObject* parent = nullptr);
    ~UsbPedals() override;

    // The forward operation, called once for each press of the forward pedal.
    std::function<void()> vorwaerts;
    // Called when arriving reports changed the rewind or play pedal held on any unit.
    std::function<void()> heldChanged;

    // Pedal/LinksRechtsTauschen: the left pedal jumps forward and the right one rewinds.
    void setLinksRechtsTauschen(bool swap) { swap_ = swap; }
    // IDs of units that are not listed, read with the usual three-pedal layout.
    void setWeitereGeraete(const QList<UsbId>& ids) { extra_ = ids; }

    // Rescans now, then whenever udev announces a hidraw device; where udev cannot tell, whenever
    // a node comes or goes in the device folder (every 2 s where that cannot be watched either);
    // and every 2 s as long as a unit is listed that could not be opened.
    void startWatching();
    // Opens the units that appeared and drops those that went; sets pedalgefunden when a unit
    // is open, so the tick reads the pedals.
    void rescan();
    // Reads every waiting report of every unit; a unit that fails is dropped, its pedals released.
    void poll();

    // The pedals held on any open unit, after each unit's latest report.
    HeldPedals held() const;
    bool present() const { return !units_.empty(); }
    const QList<UsbPedalSighting>& sightings() const { return sightings_; }

private:
    struct OpenUnit {
        std::unique_ptr<UsbPedalUnit> unit;
        QSocketNotifier* notifier = nullptr;
    };

    void reportsArrived();
    // 0, or errno of opening the node.
    int open(const HidrawDevice& device, const HidPedalModel& model);
    void drop(std::map<QString, OpenUnit>::iterator at);
    void keepLooking(bool unitNotOpen);
    // Comings and goings are told: by udev, or by the device folder.
    bool told() const;

    Zustand& zustand_;
    const HidrawRoots roots_;
    bool swap_ = false;
    QList<UsbId> extra_;
    std::map<QString, OpenUnit> units_; // by hidraw name
    QList<UsbPedalSighting> sightings_;
    std::unique_ptr<UdevHidrawMonitor> monitor_;
    std::unique_ptr<QFileSystemWatcher> devFolder_; // only where udev cannot tell
    QTimer rescanTimer_;
};
