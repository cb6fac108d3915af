// Marshalling of the shortcut list for Qt D-Bus.
#include "PortalShortcuts.h"

#include <QDBusMetaType>
#include <QRegularExpression>

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

QString keyInTrigger(const QString& description) {
    // A word matches when it is the function key alone or ends in "+" and one: "F4" and "Ctrl+F4"
    // match, "F123" and "xF4" do not.
    static const QRegularExpression functionKey(QStringLiteral("(^|\\+)F[0-9]{1,2}$"));
    const QStringList words = description.simplified().split(QLatin1Char(' '));
    for (const QString& word : words)
        if (functionKey.match(word).hasMatch())
            return word;
    // Without such a word the description is returned with its whitespace collapsed; an empty one
    // gives an empty string, which update() takes as no trigger.
    return description.simplified();
}

void registerPortalShortcuts() {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
}
