// One pattern reads every format, so a paragraph mixing them is searched in a single pass.
#include "settings/ReferenceFormat.h"

#include <QRegularExpression>

namespace reference {

namespace {

// Ten digits keep every number far from overflow when it becomes milliseconds.
const QRegularExpression& pattern() {
    // Three alternatives. First, doubled angle brackets or guillemets around seconds or
    // minutes:seconds, with opener and closer matched independently ("<<83»" matches). Then square
    // brackets and parentheses around hours:minutes:seconds. Minutes and seconds fields admit 00
    // to 59 only.
    static const QRegularExpression expression(QStringLiteral(
        "(?:<<|\u00ab)(?:(?<sec>\\d{1,10})|(?<mm>\\d{1,8}):(?<ms>[0-5]\\d))(?:>>|\u00bb)"
        "|\\[(?<bh>\\d{1,6}):(?<bm>[0-5]\\d):(?<bs>[0-5]\\d)\\]"
        "|\\((?<ph>\\d{1,6}):(?<pm>[0-5]\\d):(?<ps>[0-5]\\d)\\)"));
    return expression;
}

qint64 number(const QRegularExpressionMatch& match, const char* name) {
    return match.captured(QLatin1String(name)).toLongLong();
}

// Tells the alternatives apart by which named group captured; "[01:02:03]" gives 1*3600 + 2*60 + 3
// = 3723.
qint64 secondOf(const QRegularExpressionMatch& match) {
    if (match.hasCaptured(QLatin1String("sec")))
        return number(match, "sec");
    if (match.hasCaptured(QLatin1String("mm")))
        return number(match, "mm") * 60 + number(match, "ms");
    const bool bracket = match.hasCaptured(QLatin1String("bh"));
    return number(match, bracket ? "bh" : "ph") * 3600 + number(match, bracket ? "bm" : "pm") * 60 +
           number(match, bracket ? "bs" : "ps");
}

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString clock(qint64 second) {
    return twoDigits(second / 3600) + QLatin1Char(':') + twoDigits(second / 60 % 60) +
           QLatin1Char(':') + twoDigits(second % 60);
}

} // namespace

// A value from a damaged or newer file, such as 7 or -1, becomes Seconds.
Format formatFromNumber(int number) {
    return number >= 0 && number < kFormatCount ? Format(number) : Format::Seconds;
}

QString text(Format format, qint64 second) {
    second = std::max<qint64>(second, 0);
    switch (format) {
    case Format::Seconds:
        return QStringLiteral("<<%1>>").arg(second);
    case Format::MinutesSeconds:
        // Minutes are not wrapped at the hour: 3723 gives <<62:03>>, while the clock forms give
        // 01:02:03.
        return QStringLiteral("<<") + twoDigits(second / 60) + QLatin1Char(':') +
               twoDigits(second % 60) + QStringLiteral(">>");
    case Format::BracketedTime:
        return QLatin1Char('[') + clock(second) + QLatin1Char(']');
    case Format::ParenthesizedTime:
        return QLatin1Char('(') + clock(second) + QLatin1Char(')');
    }
    return {};
}

std::optional<Found> findAt(const QString& paragraph, qsizetype cursor) {
    std::optional<Found> found;
    // Matches run from the paragraph's start, so a reference is read in full even when the cursor
    // stands in its middle.
    auto matches = pattern().globalMatch(paragraph);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Matches do not overlap, so the last one that starts by the cursor holds it or is
        // the nearest before it.
        if (match.capturedStart() > cursor)
            break;
        found = Found{secondOf(match), match.capturedStart(), match.capturedEnd()};
    }
    return found;
}

qint64 recordingSecond(qint64 written, qint64 offset) {
    // With offset 3600, written 3723 gives 123 and written 90 stays 90.
    return written >= offset ? written - offset : written;
}

std::optional<Target> jumpTarget(const QString& paragraph, qsizetype cursor, qint64 offset,
                                 qint64 lengthMs) {
    const std::optional<Found> found = findAt(paragraph, cursor);
    if (!found)
        return std::nullopt;
    const qint64 ms = recordingSecond(found->second, offset) * 1000;
    // A reference exactly at the end is not past it; a negative length puts the jump at 0.
    if (ms > lengthMs)
        return Target{std::max<qint64>(lengthMs, 0), true};
    return Target{ms, false};
}

} // namespace reference
