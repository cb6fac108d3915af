// kglobalaccel takes only keys that no other shortcut holds, and answers with the keys it set.
#include "KdeShortcutRebind.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QKeySequence>
#include <algorithm>

namespace {

const QString kService = QStringLiteral("org.kde.kglobalaccel");

// Every request to kglobalaccel's main object waits at most two seconds; a timeout or an error
// comes back as an error message, which callers tell apart by its type.
QDBusMessage call(QDBusConnection& bus, const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 2000);
}

// False also when the bus offers no interface object; the check is a blocking call.
bool running(QDBusConnection& bus) {
    return bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

// kglobalaccel answers a shortcut without a key as [0] or [].
bool hasKey(const QDBusMessage& reply) {
    // An error reply has no arguments, which gives an empty list and so false.
    const QList<int> keys = qdbus_cast<QList<int>>(reply.arguments().value(0));
    return std::any_of(keys.begin(), keys.end(), [](int key) { return key != 0; });
}

// Two steps: getComponent gives the component's object path, which is then asked for its shortcut
// names. Any failure gives an empty list.
QStringList shortcutNames(QDBusConnection& bus, const QString& component) {
    const QDBusMessage path = call(bus, QStringLiteral("getComponent"), {component});
    if (path.type() != QDBusMessage::ReplyMessage || path.arguments().isEmpty())
        return {};
    QDBusMessage message = QDBusMessage::createMethodCall(
        kService, path.arguments().first().value<QDBusObjectPath>().path(),
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("shortcutNames"));
    const QDBusMessage names = bus.call(message, QDBus::Block, 2000);
    return names.type() == QDBusMessage::ReplyMessage ? names.arguments().value(0).toStringList()
                                                      : QStringList();
}

} // namespace

// The order is: parse the key, register the action, read its keys, and set a key only when it has
// none. kglobalaccel answers with the keys it actually set, so a key that another component holds
// comes back as [0] or [] and gives false.
bool rebindOnKde(QDBusConnection& bus, const QString& component, const QString& friendlyName,
                 const QString& id, const QString& description, const QString& key) {
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    if (sequence.isEmpty() || !running(bus))
        return false;
    // These four strings, in this order, name the action in every call below.
    const QStringList action{component, id, friendlyName, description};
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
    // Only the first chord of the sequence is sent; "F4" is one chord.
    const QDBusMessage reply =
        call(bus, QStringLiteral("setShortcut"),
             {action, QVariant::fromValue(QList<int>{sequence[0].toCombined()}), kNoAutoloading});
    return reply.type() == QDBusMessage::ReplyMessage && hasKey(reply);
}

// Candidates are tried in list order and empty ones are skipped; each one costs up to two blocking
// calls.
QString kdeComponentHolding(QDBusConnection& bus, const QStringList& candidates,
                            const QString& id) {
    if (!running(bus))
        return {};
    for (const QString& component : candidates)
        if (!component.isEmpty() && shortcutNames(bus, component).contains(id))
            return component;
    return {};
}

// The action is named with empty display names. No running check is made, so a missing service
// shows up as a failed call and gives nothing.
std::optional<QString> kdeShortcutKey(QDBusConnection& bus, const QString& component,
                                      const QString& id) {
    const QDBusMessage reply =
        call(bus, QStringLiteral("shortcut"), {QStringList{component, id, QString(), QString()}});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    for (const int key : qdbus_cast<QList<int>>(reply.arguments().value(0)))
        if (key != 0)
            return QKeySequence(key).toString(QKeySequence::PortableText);
    // A reply with only zeros or no keys gives the empty string, unlike a failed call.
    return QString();
}
