// A short timeout: the typist waits for the reference, and a hung office must not hold the keys.
// The call carries the moment after which the extension must not insert any more, well before the
// timeout, so that an office that answers late never inserts what was then typed as well.
#include "remote/WriterHandOver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <chrono>

namespace remote {

namespace {

constexpr int kAnswerTimeoutMs = 1500;
// Leaves the extension time to insert and answer between its last check and the timeout.
constexpr std::chrono::milliseconds kInsertDeadline{1000};

} // namespace

bool handToWriter(const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString service = QLatin1String(kWriterService);
    QDBusMessage call = QDBusMessage::createMethodCall(service, QLatin1String(kWriterPath), service,
                                                       QStringLiteral("InsertIfActive"));
    call.setAutoStartService(false);
    // The monotonic clock in nanoseconds, which the extension reads the same way.
    const auto deadline = std::chrono::steady_clock::now().time_since_epoch() + kInsertDeadline;
    call << text
         << qulonglong(std::chrono::duration_cast<std::chrono::nanoseconds>(deadline).count());
    const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
           reply.arguments().front().toBool();
}

} // namespace remote
