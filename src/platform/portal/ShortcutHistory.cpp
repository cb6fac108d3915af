// Shortcut ids are plain words ("play"), so "!" can mark a lost one.
#include "ShortcutHistory.h"

ShortcutHistory::ShortcutHistory(const QStringList& entries) {
    for (QString entry : entries) {
        const bool lost = entry.endsWith(QLatin1Char('!'));
        if (lost)
            entry.chop(1);
        // Dropped: an entry that is empty or still holds "!" after the mark is chopped, such as
        // "!" alone or "a!!".
        if (!entry.isEmpty() && !entry.contains(QLatin1Char('!')))
            lost_[entry] = lost;
    }
}

bool ShortcutHistory::lost(const QString& id) const {
    const auto found = lost_.find(id);
    return found != lost_.end() && found->second;
}

void ShortcutHistory::answered(const QString& id, bool given) {
    // The first answer marks the shortcut lost when it got no key; later answers can only clear
    // that mark, never set it.
    const auto [entry, first] = lost_.try_emplace(id, !given);
    if (!first && given)
        entry->second = false;
}

QStringList ShortcutHistory::entries() const {
    QStringList entries;
    for (const auto& [id, lost] : lost_)
        entries << (lost ? id + QLatin1Char('!') : id);
    return entries;
}
