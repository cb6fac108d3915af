// A short timeout: the typist waits for the reference, and a hung office must not hold the keys.
#include "remote/WriterHandOver.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace remote {

namespace {

constexpr int kAnswerTimeoutMs = 1500;

} // namespace

bool handToWriter(const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString service = QLatin1String(kWriterService);
    QDBusMessage call = QDBusMessage::createMethodCall(service, QLatin1String(kWriterPath), service,
                                                       QStringLiteral("InsertIfActive"));
    call.setAutoStartService(false);
    call << text;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
           reply.arguments().front().toBool();
}

} // namespace remote
