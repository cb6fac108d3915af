// One row of the worklist and the state of one incoming folder, as the window and the bus show
// them.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace worklist {

enum class DictationState { New, Begun, Abandoned, Done };

// The length of a dictation whose header has not been read yet.
inline constexpr qint64 kLengthPending = -2;

struct Dictation {
    QString path;   // absolute, where it lies now (inside the done folder once moved there)
    QString folder; // the incoming folder it belongs to
    QString name;
    qint64 lengthMs = -1; // -1 when the file's header does not read as audio, or kLengthPending
    QDateTime arrival;    // the file's modification time
    QString author;
    QString title;
    int priority = 0; // higher first
    DictationState state = DictationState::New;
    QString holder;    // user@host of a begun or abandoned claim; empty for an unreadable claim
    bool mine = false; // begun by this program
    int marker = 0;    // the claim's or the handed-back second
};

struct FolderStatus {
    QString path;
    bool available = false;
    bool denied = false; // there, but not ours to read
};

// Priority first, then the earlier arrival, then the name, so that the order never flickers.
bool comesBefore(const Dictation& a, const Dictation& b);

// The priority a file name gives: a leading "!" or "EILT_" marks it urgent.
int namePriority(const QString& name);
// The priority a tag gives: any value but an empty, zero or "normal" one marks it urgent.
int tagPriority(const QString& value);

QString stateName(DictationState state);

} // namespace worklist
