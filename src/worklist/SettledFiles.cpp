// Other machines' open files cannot be seen on a share, so stillness is the only sign of a
// finished copy.
#include "worklist/SettledFiles.h"

namespace worklist {

QSet<QString> SettledFiles::settled(const QList<FileSeen>& files, qint64 nowMs,
                                    const QDateTime& now) {
    QHash<QString, Watch> next;
    QSet<QString> result;
    waiting_ = false;
    for (const FileSeen& file : files) {
        Watch watch = watches_.value(file.name);
        const bool known = watches_.contains(file.name);
        if (!known || watch.size != file.size || watch.modified != file.modified) {
            const bool oldAtFirstSight = !known && file.modified.secsTo(now) >= 60;
            watch = {file.size, file.modified, oldAtFirstSight ? nowMs - settleMs_ : nowMs};
        }
        next.insert(file.name, watch);
        if (nowMs - watch.sinceMs >= settleMs_)
            result.insert(file.name);
        else
            waiting_ = true;
    }
    watches_ = std::move(next);
    return result;
}

} // namespace worklist
