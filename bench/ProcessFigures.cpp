/*
 * Reads the cost of a running process from Linux /proc: run time from each thread's schedstat,
 * context switches and peak resident memory from status files. It also finds the test PulseAudio
 * server by its command line. threadRunNs and runNsSince work as a pair: take a snapshot, wait,
 * then sum each current thread's growth. A process or thread that is gone between listing and
 * reading reads as empty, so its run time is skipped, its switches count as zero and its peak
 * memory as -1.
 */
#include "ProcessFigures.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray readProc(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList threadIds(qint64 pid) {
    return QDir(QStringLiteral("/proc/%1/task").arg(pid))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The number after `field` in a /proc status file.
qint64 statusField(const QByteArray& status, const QByteArray& field) {
    // Searching for the field after a newline keeps it from matching inside a longer name, e.g.
    // "voluntary_ctxt_switches:" inside "nonvoluntary_ctxt_switches:"; a field on the very first
    // line is not found.
    const qsizetype at = status.indexOf("\n" + field);
    if (at < 0)
        return -1;
    const qsizetype end = status.indexOf('\n', at + 1);
    // Takes the text from after the newline and field up to the line's end, e.g. "VmHWM:\t  51234
    // kB" gives 51234.
    return status.mid(at + field.size() + 1, end - at - field.size() - 1)
        .replace("kB", "")
        .trimmed()
        .toLongLong();
}

} // namespace

std::map<qint64, qint64> threadRunNs(qint64 pid) {
    std::map<qint64, qint64> run;
    for (const QString& tid : threadIds(pid)) {
        const QByteArray stat =
            readProc(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(tid));
        if (!stat.isEmpty())
            run[tid.toLongLong()] = stat.split(' ').value(0).toLongLong();
    }
    return run;
}

qint64 runNsSince(qint64 pid, const std::map<qint64, qint64>& before) {
    qint64 total = 0;
    for (const auto& [tid, ns] : threadRunNs(pid)) {
        const auto earlier = before.find(tid);
        // A thread missing from the snapshot counts from zero, so threads started during the wait
        // add all their run time; threads that ended add nothing.
        total += ns - (earlier == before.end() ? 0 : earlier->second);
    }
    return total;
}

qint64 contextSwitches(qint64 pid) {
    qint64 total = 0;
    for (const QString& tid : threadIds(pid)) {
        const QByteArray status =
            readProc(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(tid));
        total += std::max<qint64>(0, statusField(status, "voluntary_ctxt_switches:")) +
                 std::max<qint64>(0, statusField(status, "nonvoluntary_ctxt_switches:"));
    }
    return total;
}

qint64 peakRssKb(qint64 pid) {
    return statusField(readProc(QStringLiteral("/proc/%1/status").arg(pid)), "VmHWM:");
}

qint64 testSoundServerPid() {
    // unix:/tmp/xyz/run/pulse/native: the server was started with a configuration from /tmp/xyz.
    QString socket = qEnvironmentVariable("PULSE_SERVER");
    socket.remove(QStringLiteral("unix:"));
    // Drops the last three path parts, run/pulse/native, leaving /tmp/xyz in the example above.
    const QString folder = socket.section(QLatin1Char('/'), 0, -4);
    if (folder.isEmpty())
        return -1;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QByteArray command = readProc(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // cmdline holds the arguments separated by NULs, so the folder may match in any argument;
        // the first pulseaudio process listed that matches is returned.
        if (command.startsWith("pulseaudio") && command.contains(folder.toLocal8Bit()))
            return pid.toLongLong();
    }
    return -1;
}
