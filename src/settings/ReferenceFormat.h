// The forms a position reference takes in the text, and reading one back from a paragraph.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace reference {

// The stored numbers of the formats; a stored value outside them reads as Seconds.
enum class Format {
    Seconds = 0,        // <<83>>
    MinutesSeconds = 1, // <<01:23>>, the minutes counting on past the hour
    BracketedTime = 2,  // [00:01:23]
    ParenthesizedTime = 3,
};
inline constexpr int kFormatCount = 4;

Format formatFromNumber(int number);

// The reference of `second` (never below 0) in `format`.
QString text(Format format, qint64 second);

// A reference found in a paragraph: the second as written and where it stands.
struct Found {
    qint64 second = 0;
    qsizetype start = 0;
    qsizetype end = 0; // one past the last character
};

// The reference the cursor stands in or just after, else the nearest one before it; any format,
// also with the guillemets AutoCorrect makes of "<<" and ">>". Text that only looks like a
// reference ("<<>>", "[99:99:99]") is none. `cursor` counts UTF-16 units from the paragraph's
// start.
std::optional<Found> findAt(const QString& paragraph, qsizetype cursor);

// The second of the recording a written second means: the offset taken off, unless the written
// one is smaller than the offset (then it was written without it).
qint64 recordingSecond(qint64 written, qint64 offset);

// Where a jump to the reference at `cursor` goes in a recording of `lengthMs`.
struct Target {
    qint64 ms = 0;
    bool pastEnd = false; // the reference lies beyond the end; the jump goes to the end
};
std::optional<Target> jumpTarget(const QString& paragraph, qsizetype cursor, qint64 offset,
                                 qint64 lengthMs);

} // namespace reference
