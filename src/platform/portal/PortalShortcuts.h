// The portal's list of shortcuts, a(sa{sv}): each an id with its properties.
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// The key a shortcut's trigger description names, as the status panels show it: Plasma writes
// the key alone ("F4"), GNOME a sentence in the desktop's language ("Press F4"). The first word
// that ends in a function key is the key; a description without one is shown as it stands.
QString keyInTrigger(const QString& description);

// Makes the list known to Qt D-Bus; once is enough, more does no harm.
void registerPortalShortcuts();

Q_DECLARE_METATYPE(PortalShortcut)
