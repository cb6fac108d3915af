// Started detached, so the volume control lives on after the program ends; its process id is
// kept to find it again, and a process table scan finds one the user started.
#include "platform/DesktopVolumeProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <unistd.h>

namespace {

// The kernel keeps at most 15 characters of a process name.
constexpr int kProcessNameLength = 15;

struct ProcessStatus {
    QString name;
    bool alive = false;
};

// From /proc/PID/stat: "PID (name) STATE ..."; a zombie is not alive.
ProcessStatus processStatus(qint64 pid) {
    // The kernel shows this file as one line: the process id, the name in parentheses, then a
    // one-letter state; every failure below returns the default, an unnamed process that is not
    // alive.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // A name may itself contain parentheses, so the first "(" and the last ")" bound it: in "12
    // (a) b) S 1", the name is "a) b" and the state 'S' sits two characters after the last ")".
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open || close + 2 >= line.size())
        return {};
    const char state = line.at(close + 2);
    return {QString::fromUtf8(line.mid(open + 1, close - open - 1)), state != 'Z' && state != 'X'};
}

// Only the first 15 characters are compared, so "gnome-control-center" is matched as
// "gnome-control-c".
bool runsAs(qint64 pid, const QString& program) {
    const ProcessStatus status = processStatus(pid);
    return status.alive && status.name == program.left(kProcessNameLength);
}

// The current user's live processes of that program.
QList<qint64> processesOf(const QString& program) {
    QList<qint64> pids;
    // Only processes whose /proc directory belongs to the current user are counted, so another
    // user's copy is never signalled.
    const uint uid = getuid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QFileInfo& entry : proc.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.fileName().toLongLong(&numeric);
        if (numeric && entry.ownerId() == uid && runsAs(pid, program))
            pids << pid;
    }
    return pids;
}

} // namespace

// installed() takes the first one found on the search path, so this order decides which program is
// used.
const QList<DesktopVolumeProgram::Candidate>& DesktopVolumeProgram::candidates() {
    static const QList<Candidate> list = {
        {QStringLiteral("pavucontrol"), {}, true},
        {QStringLiteral("pavucontrol-qt"), {}, true},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}, false},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}, false},
    };
    return list;
}

DesktopVolumeProgram::DesktopVolumeProgram(QStringList searchPaths)
    : searchPaths_(std::move(searchPaths)) {}

std::optional<DesktopVolumeProgram::Installed> DesktopVolumeProgram::installed() const {
    for (const Candidate& candidate : candidates()) {
        const QString path = QStandardPaths::findExecutable(candidate.program, searchPaths_);
        if (!path.isEmpty())
            return Installed{candidate, path};
    }
    return std::nullopt;
}

QList<qint64> DesktopVolumeProgram::openProcesses() const {
    QList<qint64> pids;
    // The kept id counts only while it still runs under the name that was started, so an id the
    // kernel has since given to another program is not signalled.
    if (startedPid_ > 0 && runsAs(startedPid_, startedName_))
        pids << startedPid_;
    const auto program = installed();
    // For a settings program, only the instance the button started is counted; a pure volume
    // control is also found by scanning for its executable's name.
    if (program && program->candidate.closeWhoeverStarted)
        for (qint64 pid : processesOf(QFileInfo(program->path).fileName()))
            if (!pids.contains(pid))
                pids << pid;
    return pids;
}

bool DesktopVolumeProgram::isOpen() {
    return !openProcesses().isEmpty();
}

void DesktopVolumeProgram::close() {
    for (qint64 pid : openProcesses())
        ::kill(pid_t(pid), SIGTERM);
    // The id is forgotten even if a signal failed; a volume control that lives on can still be
    // found by the process scan.
    startedPid_ = 0;
}

bool DesktopVolumeProgram::start() {
    const auto program = installed();
    if (!program)
        return false;
    qint64 pid = 0;
    // The id and name are kept only when the start succeeded; without them, close() can still find
    // a pure volume control by its name.
    if (QProcess::startDetached(program->path, program->candidate.arguments, QString(), &pid)) {
        startedPid_ = pid;
        startedName_ = QFileInfo(program->path).fileName();
    }
    return true;
}
