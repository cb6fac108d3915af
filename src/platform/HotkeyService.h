// System-wide keys for a few commands: bound together by preferred key, answered with the
// trigger each command got, and delivered as the command's number.
#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <set>
#include <vector>

struct HotkeyRequest {
    int identifier;       // what pressed() delivers for this command
    QString preferredKey; // a key name such as "F4"; empty: this command wants no key
    QString name;         // stays the same across runs, for desktops that remember keys by it
    QString description;  // what the command does, for desktops that list the keys
};

class HotkeyService : public QObject {
    Q_OBJECT

public:
    // identifier -> the trigger that reaches the command, as the desktop names it ("F4");
    // a command that got no key is missing.
    using Triggers = std::map<int, QString>;

    using QObject::QObject;

    // False where this desktop lets no program take keys system-wide; then nothing is bound.
    virtual bool available() const = 0;
    // Replaces every earlier binding by these. The answer is one bound() signal: before this
    // returns where the service decides by itself (X11), later where the desktop asks the user
    // and may choose other keys; such a desktop sends bound() again when the user changes a key in
    // its settings. A key that another program holds, or that an earlier request in
    // the list got, is not received. An unavailable service answers that nothing is bound.
    virtual void bind(const std::vector<HotkeyRequest>& requests) = 0;
    // The commands whose key another program held at the last binding, as far as the service
    // can tell (X11 can; a desktop that asks the user answers with other keys instead).
    virtual std::set<int> heldElsewhere() const { return {}; }

signals:
    void bound(const HotkeyService::Triggers& triggers);
    // A bound key went down (once per press, not for its auto-repeat), on the UI thread.
    void pressed(int identifier);
};
