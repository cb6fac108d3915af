// What a desktop answered for each shortcut so far, kept across runs: which shortcuts it has
// answered for, and which got no key at their first binding (another program held the key then).
// A shortcut that had a key and lost it later was cleared by the user, and stays as it is.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

class ShortcutHistory {
public:
    // The entries as entries() gave them; an unreadable one is left out.
    explicit ShortcutHistory(const QStringList& entries = {});

    // Got no key at its first binding and none since.
    bool lost(const QString& id) const;
    // Learns from an answer whether the shortcut got a key.
    void answered(const QString& id, bool given);
    // "id" for each shortcut answered for, "id!" while it is lost.
    QStringList entries() const;

private:
    std::map<QString, bool> lost_; // id -> lost
};
