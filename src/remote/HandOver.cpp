// The running program writes its process id into the lock file as soon as it holds the lock,
// long before it claims its bus names; a name owned by any other process is not ours.
#include "remote/HandOver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

namespace remote {

namespace {

// Pause between looks while the running program's bus name or objects are not there yet.
constexpr int kPollMs = 100;
// Bounds each single blocking call; the overall wait is checked only between attempts, so one call
// can run past the deadline by up to this much.
constexpr int kCallTimeoutMs = 10000;

} // namespace

HandOver::HandOver(BusNames names, std::function<qint64()> lockHolder, int waitMs)
    : names_(std::move(names)), lockHolder_(std::move(lockHolder)), waitMs_(waitMs) {}

HandOver::Outcome HandOver::handOver(const HandOverRequest& request) {
    // Without a session bus nothing can be handed over; the message carries the bus's own error
    // text.
    if (!QDBusConnection::sessionBus().isConnected()) {
        problem_ = QStringLiteral("Horchwerk runs, but there is no session bus to reach it (") +
                   QDBusConnection::sessionBus().lastError().message() + QLatin1Char(')');
        return Outcome::Failed;
    }
    // NotOurs and Failed go straight back to the caller, with problem_ already set by checkOwner.
    if (const Outcome owner = checkOwner(); owner != Outcome::Taken)
        return owner;
    // One deadline, started after the owner check, covers every call of this hand-over, so later
    // calls' retries share the time that is left.
    const QDeadlineTimer deadline(waitMs_);
    const auto callInTime = [&](const QString& method, const QVariantList& arguments) {
        return call(method, arguments, deadline);
    };
    // Open also brings the window forward; Activate is sent only when there is no file, no action
    // and no clarity words.
    if (!request.file.isEmpty()) {
        if (!callInTime(QStringLiteral("Open"), {request.file, request.activationToken}))
            return Outcome::Failed;
    } else if (request.methods.isEmpty() && request.clarity.isEmpty()) {
        if (!callInTime(QStringLiteral("Activate"), {request.activationToken}))
            return Outcome::Failed;
    }
    // Clarity words go after the file and before the actions, and the receiver queues them in that
    // order.
    if (!request.clarity.isEmpty() && !callInTime(QStringLiteral("SetClarity"), {request.clarity}))
        return Outcome::Failed;
    // Each action is its own blocking call, in order; from a shortcut its name goes as an
    // argument, to ShortcutPressedAt when the start time is known and to ShortcutPressed
    // otherwise. The first failure stops the rest.
    for (const QString& method : request.methods)
        if (!(!request.fromShortcut ? callInTime(method, {})
              : request.shortcutStartedMs > 0
                  ? callInTime(QStringLiteral("ShortcutPressedAt"),
                               {method, request.shortcutStartedMs})
                  : callInTime(QStringLiteral("ShortcutPressed"), {method})))
            return Outcome::Failed;
    return Outcome::Taken;
}

// Polls every kPollMs until the name's owner is the lock holder, or until a wrong owner or an
// expired deadline ends the wait.
HandOver::Outcome HandOver::checkOwner() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QDeadlineTimer deadline(waitMs_);
    for (;;) {
        // The holder is read anew each round, since the running program may write its process id
        // only after the first look.
        const qint64 holder = lockHolder_();
        if (bus->isServiceRegistered(names_.service).value()) {
            const auto owner = bus->servicePid(names_.service);
            // Owner 1234 with holder 1234 gives Taken; a holder of 0 never matches, so ownership
            // is not assumed while the id is unknown.
            if (owner.isValid() && holder > 0 && qint64(owner.value()) == holder)
                return Outcome::Taken;
            // Only a holder that has not yet written its process id is worth waiting for.
            if (holder > 0 || deadline.hasExpired()) {
                problem_ = QStringLiteral("the bus name %1 is held by process %2, which is not "
                                          "the running Horchwerk (process %3)")
                               .arg(names_.service)
                               .arg(owner.value())
                               .arg(holder > 0 ? QString::number(holder) : QStringLiteral("?"));
                return Outcome::NotOurs;
            }
        } else if (deadline.hasExpired()) {
            problem_ = QStringLiteral("Horchwerk runs, but did not answer on the session bus "
                                      "as %1")
                           .arg(names_.service);
            return Outcome::Failed;
        }
        QThread::msleep(kPollMs);
    }
}

bool HandOver::call(const QString& method, const QVariantList& arguments,
                    const QDeadlineTimer& deadline) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(names_.service, kObjectPath, kInterface, method);
    message.setArguments(arguments);
    // Only UnknownObject is retried; any other error, or an expired deadline, ends the hand-over
    // with the bus's message in problem_.
    for (;;) {
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(message, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        // The running program claims its names before its window exists; its objects follow.
        if (reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.UnknownObject") ||
            deadline.hasExpired()) {
            problem_ =
                QStringLiteral("Horchwerk did not take %1: %2").arg(method, reply.errorMessage());
            return false;
        }
        QThread::msleep(kPollMs);
    }
}

} // namespace remote
