// System-wide keys and typed text that exist only in the test.
#pragma once

#include "platform/HotkeyService.h"
#include "platform/KeyInjector.h"

#include <QStringList>
#include <map>
#include <set>

// Binds keys as the X service does: a key for the first command that asks for it, and no key
// that another program holds. Like a desktop portal it can also answer later (answerLater)
// and give other keys than the ones asked for (desktopChooses).
class FakeHotkeyService : public HotkeyService {
public:
    Triggers keys;                             // what each command answers to
    std::vector<HotkeyRequest> requests;       // the last binding's, as asked
    QStringList heldByOthers;                  // keys another program holds
    std::map<QString, QString> desktopChooses; // preferred key -> the key the desktop gives
    bool answerLater = false;
    bool isAvailable = true; // false: a desktop that gives programs no system-wide keys

    bool available() const override { return isAvailable; }
    void bind(const std::vector<HotkeyRequest>& requests) override {
        keys.clear();
        refused.clear();
        this->requests = requests;
        if (!isAvailable) {
            if (!answerLater)
                answer();
            return;
        }
        for (const HotkeyRequest& request : requests) {
            const auto choice = desktopChooses.find(request.preferredKey);
            const QString key =
                choice != desktopChooses.end() ? choice->second : request.preferredKey;
            if (heldByOthers.contains(key))
                refused.insert(request.identifier);
            if (key.isEmpty() || heldByOthers.contains(key) || taken(key))
                continue;
            keys[request.identifier] = key;
        }
        if (!answerLater)
            answer();
    }
    void answer() { emit bound(keys); }
    std::set<int> heldElsewhere() const override { return refused; }

    // "175 F2, 176 F4": what each command answers to.
    QString boundKeys() const {
        QStringList list;
        for (const auto& [identifier, key] : keys)
            list << QString::number(identifier) + QLatin1Char(' ') + key;
        return list.join(QStringLiteral(", "));
    }

private:
    std::set<int> refused;

    bool taken(const QString& key) const {
        for (const auto& [identifier, other] : keys)
            if (other == key)
                return true;
        return false;
    }
};

// Keeps what would have been typed.
class FakeKeyInjector : public KeyInjector {
public:
    QStringList typed;
    void type(const QString& text) override { typed << text; }
};
