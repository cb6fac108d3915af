// kglobalaccel takes only keys that no other shortcut holds, and answers with the keys it set.
#include "KdeShortcutRebind.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QKeySequence>
#include <algorithm>

namespace {

const QString kService = QStringLiteral("org.kde.kglobalaccel");

QDBusMessage call(QDBusConnection& bus, const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 2000);
}

// kglobalaccel answers a shortcut without a key as [0].
bool hasKey(const QDBusMessage& reply) {
    const QList<int> keys = qdbus_cast<QList<int>>(reply.arguments().value(0));
    return std::any_of(keys.begin(), keys.end(), [](int key) { return key != 0; });
}

} // namespace

bool rebindOnKde(QDBusConnection& bus, const QString& component, const QString& id,
                 const QString& description, const QString& key) {
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    if (sequence.isEmpty() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(kService).value())
        return false;
    const QStringList action{component, id, component, description};
    // The keys as given, not the ones stored for the shortcut.
    constexpr uint kNoAutoloading = 4;
    if (call(bus, QStringLiteral("doRegister"), {action}).type() != QDBusMessage::ReplyMessage)
        return false;
    // A key the typist set in Plasma's settings meanwhile stays.
    const QDBusMessage keys = call(bus, QStringLiteral("shortcut"), {action});
    if (keys.type() != QDBusMessage::ReplyMessage)
        return false;
    if (hasKey(keys))
        return true;
    const QDBusMessage reply =
        call(bus, QStringLiteral("setShortcut"),
             {action, QVariant::fromValue(QList<int>{sequence[0].toCombined()}), kNoAutoloading});
    return reply.type() == QDBusMessage::ReplyMessage && hasKey(reply);
}
