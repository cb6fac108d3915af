// Typed text through the desktop's RemoteDesktop portal: keysyms, so that the desktop picks the
// keys that give each character in whatever layout is active.
#pragma once

#include "platform/KeyInjector.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class PortalConnection;

class PortalKeyInjector : public QObject, public KeyInjector {
    Q_OBJECT

public:
    static const QString kInterface;

    struct Hooks {
        // The token that lets a desktop start the session without asking again (empty: none).
        std::function<QString()> restoreToken;
        // Keeps the token the desktop gave for the next run.
        std::function<void(const QString&)> keepRestoreToken;
        // Said once when the user declines; nothing is typed in this run afterwards.
        std::function<void()> declined;
    };

    PortalKeyInjector(PortalConnection& portal, Hooks hooks, QObject* parent = nullptr);
    ~PortalKeyInjector() override;

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // Asks the portal which RemoteDesktop it offers, once; the first text asks at the latest.
    void probe();
    // False where the portal offers no RemoteDesktop.
    bool available() {
        probe();
        return version_ >= 1;
    }
    // The first text of a run asks the desktop for the keyboard and is typed a moment after it
    // is granted; texts given meanwhile follow in order.
    void type(const QString& text) override;

private:
    enum class State { Idle, Asking, Settling, Granted, Declined };

    void ask();
    void selectDevices();
    void start();
    void granted(const QVariantMap& results);
    void decline();
    void send(const QString& text);
    void sendNext();

    PortalConnection& portal_;
    Hooks hooks_;
    uint version_ = 0;
    bool probed_ = false;
    State state_ = State::Idle;
    QString session_;
    QStringList waiting_; // given while the desktop was asking
    struct Key {
        int keysym;
        uint state;
    };
    std::deque<Key> keys_; // not sent yet
    bool sending_ = false; // a key is on its way
};
