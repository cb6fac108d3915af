// The order and the urgency marks that recorders and authors use.
#include "worklist/Dictation.h"

namespace worklist {

// Priority is compared first and the higher value wins, so an urgent dictation (1) comes before a
// calm one (0) whatever the arrival times.
bool comesBefore(const Dictation& a, const Dictation& b) {
    if (a.priority != b.priority)
        return a.priority > b.priority;
    if (a.arrival != b.arrival)
        return a.arrival < b.arrival;
    // The path settles equal priority and arrival time. For two distinct paths this gives a strict
    // order, so rows keep their places from one listing to the next.
    return a.path < b.path;
}

int namePriority(const QString& name) {
    return name.startsWith(QLatin1Char('!')) ||
                   name.startsWith(QLatin1String("EILT_"), Qt::CaseInsensitive)
               ? 1
               : 0;
}

int tagPriority(const QString& value) {
    // The value is trimmed and lowercased first, so " No " and "NORMAL" count as calm.
    const QString v = value.trimmed().toLower();
    // The empty string in this list makes a missing or blank tag calm.
    static const QStringList calm = {QString(),
                                     QStringLiteral("0"),
                                     QStringLiteral("no"),
                                     QStringLiteral("normal"),
                                     QStringLiteral("low"),
                                     QStringLiteral("false")};
    // Any other value, such as "yes" or "high", gives 1.
    return calm.contains(v) ? 0 : 1;
}

QString stateName(DictationState state) {
    switch (state) {
    case DictationState::New:
        return QStringLiteral("new");
    case DictationState::Begun:
        return QStringLiteral("begun");
    case DictationState::Abandoned:
        return QStringLiteral("abandoned");
    case DictationState::Done:
        return QStringLiteral("done");
    }
    // This is reached only for a value outside the four enum cases, which gets an empty name.
    return {};
}

} // namespace worklist
