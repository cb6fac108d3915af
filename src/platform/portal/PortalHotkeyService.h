// System-wide keys through the desktop's GlobalShortcuts portal: the desktop binds them, may
// ask the user and choose other keys, and reports which.
#pragma once

#include "platform/HotkeyService.h"
#include "platform/portal/PortalShortcuts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>

class PortalConnection;
class QDBusMessage;

class PortalHotkeyService : public HotkeyService {
    Q_OBJECT

public:
    static const QString kInterface;

    struct Hooks {
        // What the desktop answered for each shortcut in earlier runs (ShortcutHistory).
        std::function<QStringList()> history;
        // Keeps it for the next run.
        std::function<void(const QStringList&)> keepHistory;
    };

    explicit PortalHotkeyService(PortalConnection& portal, QObject* parent = nullptr);
    ~PortalHotkeyService() override;

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // True where the portal offers GlobalShortcuts, unless it failed to bind them the last time
    // (a desktop whose portal advertises keys it cannot give). Until the portal is asked
    // (probe(), at the first binding), presumed: the window names no key before the desktop
    // has confirmed it.
    bool available() const override { return (!probed_ || available_) && !failed_; }
    // Asks the portal whether it offers GlobalShortcuts and listens for its keys, once.
    void probe();
    // A new session each time (a session binds once); the answer comes when the desktop has
    // bound the keys, with the triggers it reports, and again whenever it reports other ones.
    void bind(const std::vector<HotkeyRequest>& requests) override;

private slots:
    void onActivated(const QDBusMessage& message);
    void onDeactivated(const QDBusMessage& message);
    void onShortcutsChanged(const QDBusMessage& message);

private:
    static PortalShortcuts shortcutsFor(const std::vector<HotkeyRequest>& requests);
    // The names the desktop may give the keys' component in kglobalaccel, where Plasma runs.
    QStringList kdeComponents() const;
    void rebindLost(const std::vector<HotkeyRequest>& requests);
    void createSession(int generation, const PortalShortcuts& shortcuts);
    // Whether kglobalaccel keeps the shortcuts from an earlier run (Plasma).
    bool keptByKde(const PortalShortcuts& shortcuts);
    void listBeforeBinding(int generation, const PortalShortcuts& shortcuts);
    void bindShortcuts(int generation, const PortalShortcuts& shortcuts);
    void listShortcuts(int generation);
    void report(const QVariantMap& results);
    // What the desktop gave at binding, for the next run.
    void remember();
    void fail();
    void update(const PortalShortcuts& shortcuts);
    void takeKeysFromKde();
    // The identifier of the shortcut a signal of the current session names, or -1.
    int identifierOf(const QDBusMessage& message) const;

    PortalConnection& portal_;
    Hooks hooks_;
    bool probed_ = false;
    bool available_ = false;
    bool failed_ = false;
    int generation_ = 0; // answers of an earlier bind() are dropped
    QString session_;
    std::map<QString, int> identifiers_; // shortcut id -> identifier
    std::set<QString> preferred_;        // the ids that asked for a key
    Triggers triggers_;                  // what the desktop last reported
    std::set<int> held_;                 // activated and not yet deactivated: a second is a repeat
};
