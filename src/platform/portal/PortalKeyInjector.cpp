// One session per run: asked for at the first text, not at start, so a typist who never types
// a reference is never asked.
#include "PortalKeyInjector.h"

#include "platform/portal/PortalConnection.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QTimer>
#include <utility>

const QString PortalKeyInjector::kInterface =
    QStringLiteral("org.freedesktop.portal.RemoteDesktop");

namespace {

constexpr uint kKeyboard = 1;
constexpr uint kPersistUntilRevoked = 2;
constexpr uint kPressed = 1;
constexpr uint kReleased = 0;
// GNOME 43 takes the session's keys only a moment after Start: the dialog that asked is going
// away and the keyboard goes back to the typist's window meanwhile, and keys sent before that
// are lost. The first text of a session waits this long; later ones are typed at once.
constexpr int kSettleMs = 500;

} // namespace

PortalKeyInjector::PortalKeyInjector(PortalConnection& portal, Hooks hooks, QObject* parent)
    : QObject(parent), portal_(portal), hooks_(std::move(hooks)) {}

void PortalKeyInjector::probe() {
    if (std::exchange(probed_, true))
        return;
    version_ = portal_.version(kInterface);
}

PortalKeyInjector::~PortalKeyInjector() {
    portal_.closeSession(session_);
}

void PortalKeyInjector::type(const QString& text) {
    switch (state_) {
    case State::Idle:
        waiting_ << text;
        ask();
        break;
    case State::Asking:
    case State::Settling:
        waiting_ << text;
        break;
    case State::Granted:
        send(text);
        break;
    case State::Declined:
        break;
    }
}

void PortalKeyInjector::ask() {
    if (!available()) {
        decline();
        return;
    }
    state_ = State::Asking;
    const QString token = portal_.newToken();
    const QString session = portal_.sessionPath(token);
    portal_.request(kInterface, QStringLiteral("CreateSession"), {},
                    {{QStringLiteral("session_handle_token"), token}},
                    [this, session](uint response, const QVariantMap&) {
                        if (response != 0) {
                            decline();
                            return;
                        }
                        session_ = session;
                        selectDevices();
                    });
}

void PortalKeyInjector::selectDevices() {
    QVariantMap options{{QStringLiteral("types"), kKeyboard}};
    // From version 2 the desktop can remember the user's yes, under a token we keep.
    if (version_ >= 2) {
        options.insert(QStringLiteral("persist_mode"), kPersistUntilRevoked);
        const QString token = hooks_.restoreToken ? hooks_.restoreToken() : QString();
        if (!token.isEmpty())
            options.insert(QStringLiteral("restore_token"), token);
    }
    portal_.request(kInterface, QStringLiteral("SelectDevices"),
                    {QVariant::fromValue(QDBusObjectPath(session_))}, options,
                    [this](uint response, const QVariantMap&) {
                        if (response != 0)
                            decline();
                        else
                            start();
                    });
}

void PortalKeyInjector::start() {
    portal_.request(kInterface, QStringLiteral("Start"),
                    {QVariant::fromValue(QDBusObjectPath(session_)), QString()}, {},
                    [this](uint response, const QVariantMap& results) {
                        if (response != 0)
                            decline();
                        else
                            granted(results);
                    });
}

// A desktop may start the session and still leave the keyboard out.
void PortalKeyInjector::granted(const QVariantMap& results) {
    if (!(results.value(QStringLiteral("devices")).toUInt() & kKeyboard)) {
        decline();
        return;
    }
    const QString token = results.value(QStringLiteral("restore_token")).toString();
    if (!token.isEmpty() && hooks_.keepRestoreToken)
        hooks_.keepRestoreToken(token);
    state_ = State::Settling;
    QTimer::singleShot(kSettleMs, this, [this, session = session_] {
        if (state_ != State::Settling || session != session_)
            return;
        state_ = State::Granted;
        const QStringList texts = std::exchange(waiting_, {});
        for (const QString& text : texts)
            send(text);
    });
}

void PortalKeyInjector::decline() {
    portal_.closeSession(session_);
    session_.clear();
    waiting_.clear();
    state_ = State::Declined;
    if (hooks_.declined)
        hooks_.declined();
}

// Latin-1 characters are their own keysyms, which covers "<", ">" and the digits.
void PortalKeyInjector::send(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0xff)
            continue;
        keys_.push_back({c.unicode(), kPressed});
        keys_.push_back({c.unicode(), kReleased});
    }
    if (!sending_)
        sendNext();
}

// One key after the other's answer: the portal does not keep the order of calls that arrive
// together.
void PortalKeyInjector::sendNext() {
    sending_ = !keys_.empty();
    if (!sending_)
        return;
    const Key key = keys_.front();
    keys_.pop_front();
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalConnection::kService, PortalConnection::kPath,
                                       kInterface, QStringLiteral("NotifyKeyboardKeysym"));
    call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariantMap() << key.keysym
         << key.state;
    auto* watcher = new QDBusPendingCallWatcher(portal_.bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        // The desktop ended the session (the user took the permission back): the rest of this
        // text is lost, and the next one asks again.
        if (watcher->isError() && state_ == State::Granted) {
            keys_.clear();
            portal_.closeSession(session_);
            session_.clear();
            state_ = State::Idle;
        }
        sendNext();
    });
}
