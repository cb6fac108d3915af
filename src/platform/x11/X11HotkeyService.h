// System-wide keys on X11: passive grabs on the root window over a connection of our own.
#pragma once

#include "platform/HotkeyService.h"

#include <QByteArray>
#include <map>
#include <optional>
#include <set>

struct _XDisplay;
class QSocketNotifier;

class X11HotkeyService : public HotkeyService {
    Q_OBJECT

public:
    // Connects to `displayName` (empty: $DISPLAY) at the first binding, which comes after the
    // window's first frame; until then the keys count as offered. In a Wayland session the root
    // window of XWayland sees keys only while an X program has the focus, so the service stays
    // unavailable.
    explicit X11HotkeyService(const QByteArray& displayName = {},
                              bool waylandSession = isWaylandSession(), QObject* parent = nullptr);
    ~X11HotkeyService() override;

    static bool isWaylandSession();

    bool available() const override {
        return !waylandSession_ && (!connected_ || display_ != nullptr);
    }
    // Key names are X keysym names ("F4"); the answer comes before this returns.
    void bind(const std::vector<HotkeyRequest>& requests) override;
    std::set<int> heldElsewhere() const override { return heldElsewhere_; }

private:
    enum class Grab { Got, HeldElsewhere, NoSuchKey };

    // Grabs the key for `identifier` unless another identifier has it already.
    Grab take(int identifier, const QString& keyName);
    bool grab(unsigned keycode);
    void ungrab(unsigned keycode);
    void withdrawAll();
    void setAutoRepeat(unsigned keycode, bool on);
    void readEvents();
    void connectDisplay();

    QByteArray displayName_;
    bool waylandSession_;
    bool connected_ = false; // the display was asked for
    _XDisplay* display_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    std::map<int, unsigned> keycodes_;  // identifier -> keycode, one keycode per identifier
    std::set<unsigned> repeatedBefore_; // grabbed keys whose auto-repeat we switched off
    std::set<int> heldElsewhere_;
};
