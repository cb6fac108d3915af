// System-wide keys and typed keys that exist only in the test.
#pragma once

#include "platform/HotkeyService.h"
#include "platform/KeyInjector.h"

#include <QStringList>
#include <X11/keysym.h>
#include <map>

QString keyName(quint32 keysym) {
    return QStringLiteral("F%1").arg(keysym - XK_F1 + 1);
}

// Binds keys as the X service does: one key per identifier, a key for one identifier only,
// and no key that another program holds.
class FakeHotkeyService : public HotkeyService {
public:
    std::map<int, quint32> bound;
    QStringList heldElsewhere;

    bool available() const override { return true; }
    bool registerKey(int identifier, quint32 keysym) override {
        withdraw(identifier);
        if (heldElsewhere.contains(keyName(keysym)))
            return false;
        for (const auto& [other, key] : bound)
            if (key == keysym)
                return false;
        bound[identifier] = keysym;
        return true;
    }
    void withdraw(int identifier) override { bound.erase(identifier); }

    // "175 F2, 176 F4": what each command answers to.
    QString boundKeys() const {
        QStringList keys;
        for (const auto& [identifier, keysym] : bound)
            keys << QString::number(identifier) + QLatin1Char(' ') + keyName(keysym);
        return keys.join(QStringLiteral(", "));
    }
};

// Keeps what would have been typed.
class FakeKeyInjector : public KeyInjector {
public:
    std::vector<std::vector<KeyEvent>> sent;
    void send(const std::vector<KeyEvent>& events) override { sent.push_back(events); }
};
