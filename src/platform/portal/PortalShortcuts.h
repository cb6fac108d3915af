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

// Makes the list known to Qt D-Bus; once is enough, more does no harm.
void registerPortalShortcuts();

Q_DECLARE_METATYPE(PortalShortcut)
