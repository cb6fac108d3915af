// Plasma 5.27 keeps a shortcut that got no key at its first binding without one, also once the
// key is free again, and its portal has no request that binds anew: kglobalaccel, which holds
// Plasma's shortcuts, is asked directly.
#pragma once

#include <QDBusConnection>
#include <QString>

// Gives the shortcut `id` of `component` the key named `key` ("F4") where kglobalaccel runs, the
// shortcut has no key and no other program holds that one now. True when it has a key afterwards.
bool rebindOnKde(QDBusConnection& bus, const QString& component, const QString& id,
                 const QString& description, const QString& key);
