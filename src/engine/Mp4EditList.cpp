// Only the boxes on the way to the edit lists are entered (moov, trak, edts); everything else,
// the media data above all, is stepped over by its size.
#include "Mp4EditList.h"

#include <QFile>
#include <QtEndian>

namespace audio {
namespace {

// Boxes looked at before giving up: a real file has a few dozen on this path.
constexpr int kMaxBoxes = 4096;

struct Box {
    QByteArray type;
    qint64 start = 0;
    qint64 body = 0; // where its content begins
    qint64 end = 0;
};

bool readBox(QFile& file, qint64 at, qint64 limit, Box& box) {
    if (at + 8 > limit || !file.seek(at))
        return false;
    const QByteArray head = file.read(16);
    if (head.size() < 8)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    qint64 size = qFromBigEndian<quint32>(p);
    box.type = head.mid(4, 4);
    box.start = at;
    box.body = at + 8;
    if (size == 1) { // a 64-bit size follows the type
        if (head.size() < 16)
            return false;
        size = qint64(qFromBigEndian<quint64>(p + 8));
        box.body = at + 16;
    } else if (size == 0) { // runs to the end of its parent
        size = limit - at;
    }
    box.end = at + size;
    return size >= box.body - at && box.end <= limit;
}

bool severalEditsIn(QFile& file, qint64 from, qint64 to, int& budget) {
    Box box;
    for (qint64 at = from; at < to && budget-- > 0 && readBox(file, at, to, box); at = box.end) {
        if (box.type == "moov" || box.type == "trak" || box.type == "edts") {
            if (severalEditsIn(file, box.body, box.end, budget))
                return true;
        } else if (box.type == "elst") {
            // version and flags (4 bytes), then the entry count
            if (!file.seek(box.body + 4))
                return false;
            const QByteArray count = file.read(4);
            if (count.size() == 4 &&
                qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(count.constData())) > 1)
                return true;
        }
    }
    return false;
}

} // namespace

bool hasSeveralEdits(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    int budget = kMaxBoxes;
    return severalEditsIn(file, 0, file.size(), budget);
}

} // namespace audio
