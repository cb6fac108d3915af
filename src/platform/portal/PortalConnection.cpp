// Requests follow the portal's documented handshake: the handle is known from our unique name
// and the token before the call, so the Response signal is subscribed to before it can come.
#include "PortalConnection.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

const QString PortalConnection::kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalConnection::kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalConnection::kSessionInterface =
    QStringLiteral("org.freedesktop.portal.Session");

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// Long enough for a portal that D-Bus starts first; the program waits on these only at start.
constexpr int kStartTimeoutMs = 10000;

// Numbers the connection names, so each PortalConnection gets its own bus connection and unique
// name: "horch-portal-1", "horch-portal-2" and so on.
int connectionCount = 0;

} // namespace

// Nothing is connected here; open() makes the connection on first use.
PortalConnection::PortalConnection(const QString& appId, QObject* parent)
    : QObject(parent), appId_(appId),
      connectionName_(QStringLiteral("horch-portal-%1").arg(++connectionCount)),
      bus_(connectionName_) {}

// Runs once. opened_ is set before connecting, so a failed connection is not retried and later
// calls only find it unconnected. The unique name ":1.42" becomes the sender "1_42" used in handle
// paths.
void PortalConnection::open() {
    if (opened_)
        return;
    opened_ = true;
    bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
    if (!bus_.isConnected())
        return;
    sender_ = bus_.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    registerApp(appId_);
}

PortalConnection::~PortalConnection() {
    QDBusConnection::disconnectFromBus(connectionName_);
}

// Portals before the registry do not know the interface; that error means nothing to us.
void PortalConnection::registerApp(const QString& appId) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.host.portal.Registry"),
        QStringLiteral("Register"));
    call << appId << QVariantMap();
    bus_.call(call, QDBus::Block, kStartTimeoutMs);
}

// The property arrives wrapped in a QDBusVariant; 0 stands for no connection, an error or no
// answer.
uint PortalConnection::version(const QString& interface) {
    open();
    if (!bus_.isConnected())
        return 0;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << interface << QStringLiteral("version");
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kStartTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    return reply.arguments().first().value<QDBusVariant>().variant().toUInt();
}

// Tokens count up per connection and are never reused: "horch1", "horch2".
QString PortalConnection::newToken() {
    return QStringLiteral("horch%1").arg(++tokens_);
}

// open() comes first because sender_ is empty until connected. Unique name ":1.42" and token
// "horch3" give /org/freedesktop/portal/desktop/session/1_42/horch3.
QString PortalConnection::sessionPath(const QString& token) {
    open();
    return kPath + QStringLiteral("/session/") + sender_ + QLatin1Char('/') + token;
}

// Does not open the connection; request() calls open() before it.
QString PortalConnection::requestPath(const QString& token) const {
    return kPath + QStringLiteral("/request/") + sender_ + QLatin1Char('/') + token;
}

// The answer is stored and Response is subscribed to before the call goes out, so even an
// immediate Response finds both. Without a connection the answer runs at once with 2 and no
// results.
void PortalConnection::request(const QString& interface, const QString& method,
                               const QVariantList& arguments, QVariantMap options, Answer answer) {
    open();
    if (!bus_.isConnected()) {
        answer(2, {});
        return;
    }
    const QString token = newToken();
    const QString path = requestPath(token);
    options.insert(QStringLiteral("handle_token"), token);
    waiting_[path] = std::move(answer);
    bus_.connect(kService, path, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(onResponse(QDBusMessage)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    call.setArguments(arguments + QVariantList{options});
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // A successful call reply completes nothing; only Response or an error does, and finish()
    // ignores a path that was already answered.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path, watcher] {
        watcher->deleteLater();
        // A portal that refuses the call sends no Response.
        if (watcher->isError())
            finish(path, 2, {});
    });
}

// Response carries the response code and a results map; the signal's path is the request handle
// that keys waiting_.
void PortalConnection::onResponse(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const auto results = qdbus_cast<QVariantMap>(arguments.at(1));
    finish(message.path(), arguments.at(0).toUInt(), results);
}

// The answer is taken out and erased before it runs, so it may start another request without
// touching a removed entry. A second finish for the same path does nothing.
void PortalConnection::finish(const QString& path, uint response, const QVariantMap& results) {
    const auto found = waiting_.find(path);
    if (found == waiting_.end())
        return;
    Answer answer = std::move(found->second);
    waiting_.erase(found);
    bus_.disconnect(kService, path, kRequestInterface, QStringLiteral("Response"), this,
                    SLOT(onResponse(QDBusMessage)));
    answer(response, results);
}

// Sent without waiting for a reply; an empty path or no connection is ignored.
void PortalConnection::closeSession(const QString& path) {
    if (path.isEmpty() || !bus_.isConnected())
        return;
    bus_.asyncCall(
        QDBusMessage::createMethodCall(kService, path, kSessionInterface, QStringLiteral("Close")));
}
