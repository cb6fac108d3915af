// Plasma keeps the portal's shortcuts in kglobalaccel, which is asked directly where the portal
// does not tell the truth or cannot help: Plasma 5.27 keeps a shortcut that got no key at its
// first binding without one, also once the key is free again, and its portal has no request
// that binds anew; both answer a binding with the keys they asked for, also one that another
// component holds and that therefore reaches nothing.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <optional>

// Gives the shortcut `id` of `component` the key named `key` ("F4") where kglobalaccel runs, the
// shortcut has no key and no other program holds that one now; `friendlyName` is the name
// Plasma's settings list the component under. True when it has a key afterwards.
bool rebindOnKde(QDBusConnection& bus, const QString& component, const QString& friendlyName,
                 const QString& id, const QString& description, const QString& key);

// The first of `candidates` that kglobalaccel knows with a shortcut `id`; empty where
// kglobalaccel does not run or none has it.
QString kdeComponentHolding(QDBusConnection& bus, const QStringList& candidates, const QString& id);

// The key kglobalaccel gave the shortcut `id` of `component` ("F4"), empty where it gave none;
// nothing where it cannot say.
std::optional<QString> kdeShortcutKey(QDBusConnection& bus, const QString& component,
                                      const QString& id);
