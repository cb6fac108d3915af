// Each round starts every subject once, in an order that alternates between rounds; the table
// gives the median and the spread (lowest to highest) of each figure and of its ratio to the
// reference, the ratio taken within a round. The file's name and length count as shown once the
// program's media player interface on the session bus reports them: the window shows the same
// state. A change of the volume while playing counts as heard once the test sink's monitor shows
// it: the sound gone and staying away, or the sound back.
#include "LeanFigures.h"

#include "ProcessFigures.h"
#include "SinkListener.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with Qt's headers.
#include "XWindows.h"

namespace {

constexpr int kMapTimeoutMs = 10000;
constexpr int kShownTimeoutMs = 5000;
constexpr int kPausedSeconds = 4;
constexpr int kPlayingSeconds = 8;
// Changes of the volume while playing in each round, each way; before each the stream has held
// what was before for longer than its second.
constexpr int kChangesPerRound = 3;
constexpr int kHeldMs = 1300;
// The silence that counts: longer than the gap of the flush and refill, so the old volume cannot
// come back after it unseen.
constexpr int kSilentMs = 200;

const QString kMprisName = QStringLiteral("org.mpris.MediaPlayer2.horchwerk");

// What the program's media player interface says is open: its title and length in ms.
struct Track {
    QString title;
    qint64 lengthMs = 0;
};

Track openTrack() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kMprisName, QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.mpris.MediaPlayer2.Player") << QStringLiteral("Metadata");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    QVariantMap map;
    reply.arguments().first().value<QDBusVariant>().variant().value<QDBusArgument>() >> map;
    return {map.value(QStringLiteral("xesam:title")).toString(),
            map.value(QStringLiteral("mpris:length")).toLongLong() / 1000};
}

void callPlayer(const QString& method) {
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kMprisName, QStringLiteral("/org/mpris/MediaPlayer2"),
                                       QStringLiteral("org.mpris.MediaPlayer2.Player"), method));
}

// As a client sets the property; the program answers before it acts.
void setPlayerVolume(double volume) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kMprisName, QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    call << QStringLiteral("org.mpris.MediaPlayer2.Player") << QStringLiteral("Volume")
         << QVariant::fromValue(QDBusVariant(volume));
    QDBusConnection::sessionBus().call(call, QDBus::Block, 500);
}

// Polls until `done` holds; the milliseconds on `clock` then, or -1 after `timeoutMs`.
double msUntil(const QElapsedTimer& clock, const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return -1;
        QThread::usleep(500);
    }
    return clock.nsecsElapsed() / 1e6;
}

// One started subject; ends it when it goes.
class Subject {
public:
    Subject(Display* display, const QString& program, const QStringList& arguments,
            const QString& preload = {})
        : display_(display) {
        if (!preload.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LD_PRELOAD"), preload);
            process_.setProcessEnvironment(environment);
        }
        clock_.start();
        process_.start(program, arguments);
        process_.waitForStarted();
    }
    ~Subject() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    qint64 pid() const { return process_.processId(); }
    // Milliseconds from the start to the window mapped; -1 when it was not.
    double mapMs() {
        return waitForMap(display_, pid(), kMapTimeoutMs) ? clock_.nsecsElapsed() / 1e6 : -1;
    }
    // Milliseconds from the start until `file` is open with its length; -1 when it was not.
    double shownMs(const QString& file) {
        const QString title = QFileInfo(file).completeBaseName();
        return msUntil(
            clock_,
            [&] {
                const Track track = openTrack();
                return track.title == title && track.lengthMs > 0;
            },
            kShownTimeoutMs);
    }

private:
    Display* display_;
    QProcess process_;
    QElapsedTimer clock_;
};

// Per round: a figure of the program and of its reference.
struct Figure {
    QString name, reference, unit, target;
    int digits = 1;
    std::vector<double> ours, theirs;
};

struct Spread {
    double median = -1, low = -1, high = -1;
};

Spread spreadOf(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }),
                 values.end());
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

QString shown(const Spread& s, int digits) {
    if (s.median < 0)
        return QStringLiteral("—");
    return QStringLiteral("%1 (%2–%3)")
        .arg(s.median, 0, 'f', digits)
        .arg(s.low, 0, 'f', digits)
        .arg(s.high, 0, 'f', digits);
}

// The CPU share of one core the process and the sound server use over `seconds`.
std::pair<double, double> cpuShares(qint64 pid, qint64 server, int seconds) {
    const auto before = threadRunNs(pid);
    const auto serverBefore = threadRunNs(server);
    QElapsedTimer clock;
    clock.start();
    QThread::sleep(seconds);
    const double ns = double(clock.nsecsElapsed());
    return {100.0 * double(runNsSince(pid, before)) / ns,
            server > 0 ? 100.0 * double(runNsSince(server, serverBefore)) / ns : -1};
}

struct Table {
    Figure bareStart{"start to the window mapped, no file", "bare Qt window", "ms", "≤ 1.3 ×", 1};
    Figure sampleStart{"start to the window mapped, the sample dictation", "bare Qt window", "ms",
                       "≤ 1.3 ×", 1};
    Figure longStart{"start to the window mapped, a 2-hour MP3", "bare Qt window", "ms", "≤ 1.3 ×",
                     1};
    Figure sampleShown{"the sample's name and length shown after the map", "", "ms", "≤ 30 ms", 1};
    Figure longShown{"the 2-hour MP3's name and length shown after the map", "", "ms", "≤ 30 ms",
                     1};
    Figure cpu{"CPU while playing the 2-hour MP3", "mpv", "% of a core", "≤ 0.3 ×", 2};
    Figure server{"the sound server's CPU meanwhile", "with mpv", "% of a core", "", 2};
    Figure wakeUps{"wake-ups while paused with the file open", "", "/s", "≤ 2 /s", 1};
    Figure toSilent{"a volume change while playing heard: full to silent", "", "ms", "≤ 100 ms", 1};
    Figure toFull{"a volume change while playing heard: silent to full", "", "ms", "≤ 100 ms", 1};
    Figure pausedCpu{"CPU while paused with the file open", "", "% of a core", "", 3};
    Figure rssBare{"peak RSS while playing", "bare Qt window", "MB", "≤ bare + 15 MB", 1};
    Figure rssFloor{"peak RSS while playing", "bare Qt window with the engine's libraries loaded",
                    "MB", "", 1};
    Figure rssMpv{"peak RSS while playing", "mpv", "MB", "", 1};
    Figure secondStart{"second start to the file shown", "", "ms", "≤ 150 ms", 1};
    Figure commandLine{"a command-line action, start to taken by the running program", "", "ms",
                       "≤ 50 ms", 1};
};

// From the volume's change to the sound server's sink showing it, while playing.
void changesHeard(Table& table) {
    SinkListener sink;
    for (int change = 0; change < kChangesPerRound; ++change) {
        sink.idle(kHeldMs);
        table.toSilent.ours.push_back(sink.msUntilSilence([] { setPlayerVolume(0.0); }, kSilentMs));
        sink.idle(kHeldMs);
        table.toFull.ours.push_back(sink.msUntilSound([] { setPlayerVolume(1.0); }));
    }
}

// The program started with `file`: to the window mapped, and from there to the file shown.
void startWithFile(Display* display, const QString& program, const QString& file, Figure& start,
                   Figure& shown) {
    Subject horch(display, program, {file});
    const double map = horch.mapMs();
    start.ours.push_back(map);
    const double shownAt = horch.shownMs(file);
    shown.ours.push_back(shownAt < 0 ? -1 : std::max(0.0, shownAt - map));
    QThread::msleep(300);
}

void startUps(Display* display, const LeanFiles& files, Table& table, bool reversed) {
    std::vector<std::function<void()>> starts = {
        [&] {
            Subject bare(display, files.bareWindow, {});
            table.bareStart.theirs.push_back(bare.mapMs());
            table.sampleStart.theirs.push_back(table.bareStart.theirs.back());
            table.longStart.theirs.push_back(table.bareStart.theirs.back());
            QThread::msleep(500);
            table.rssBare.theirs.push_back(peakRssKb(bare.pid()) / 1024.0);
        },
        [&] {
            // FFmpeg's and PulseAudio's libraries with everything they pull in, loaded and
            // bound, nothing decoded: no program that plays through them can weigh less.
            Subject floor(display, files.bareWindow, {}, files.engine);
            floor.mapMs();
            QThread::msleep(500);
            table.rssFloor.theirs.push_back(peakRssKb(floor.pid()) / 1024.0);
        },
        [&] {
            Subject horch(display, files.program, {});
            table.bareStart.ours.push_back(horch.mapMs());
            QThread::msleep(300);
        },
        [&] {
            startWithFile(display, files.program, files.sample, table.sampleStart,
                          table.sampleShown);
        },
        [&] {
            startWithFile(display, files.program, files.longFile, table.longStart, table.longShown);
        },
    };
    if (reversed)
        std::reverse(starts.begin(), starts.end());
    for (const auto& start : starts)
        start();
}

void playing(Display* display, const LeanFiles& files, Table& table, qint64 server, bool reversed,
             bool haveMpv) {
    const auto ours = [&] {
        Subject horch(display, files.program, {files.longFile});
        horch.mapMs();
        horch.shownMs(files.longFile);
        QThread::msleep(1000);
        const qint64 switches = contextSwitches(horch.pid());
        const double paused = cpuShares(horch.pid(), -1, kPausedSeconds).first;
        table.wakeUps.ours.push_back(double(contextSwitches(horch.pid()) - switches) /
                                     kPausedSeconds);
        table.pausedCpu.ours.push_back(paused);
        callPlayer(QStringLiteral("Play"));
        QThread::msleep(1000);
        const auto [cpu, serverCpu] = cpuShares(horch.pid(), server, kPlayingSeconds);
        table.cpu.ours.push_back(cpu);
        table.server.ours.push_back(serverCpu);
        table.rssBare.ours.push_back(peakRssKb(horch.pid()) / 1024.0);
        table.rssFloor.ours.push_back(table.rssBare.ours.back());
        table.rssMpv.ours.push_back(table.rssBare.ours.back());
        changesHeard(table);
        // A double-click on another dictation while this one plays.
        QProcess second;
        QElapsedTimer clock;
        clock.start();
        second.start(files.program, {files.sample});
        const QString title = QFileInfo(files.sample).completeBaseName();
        table.secondStart.ours.push_back(msUntil(
            clock, [&] { return openTrack().title == title; }, kShownTimeoutMs));
        second.waitForFinished(5000);
        // A desktop shortcut's command: it ends once the running program has taken the action.
        QProcess action;
        clock.restart();
        action.start(files.program, {QStringLiteral("--pause")});
        const bool taken = action.waitForFinished(5000) && action.exitCode() == 0;
        table.commandLine.ours.push_back(taken ? clock.nsecsElapsed() / 1e6 : -1);
    };
    const auto theirs = [&] {
        if (!haveMpv) {
            table.cpu.theirs.push_back(-1);
            table.server.theirs.push_back(-1);
            table.rssMpv.theirs.push_back(-1);
            return;
        }
        Subject mpv(display, QStringLiteral("mpv"),
                    {"--no-video", "--ao=pulse", "--really-quiet", files.longFile});
        QThread::msleep(2000);
        const auto [cpu, serverCpu] = cpuShares(mpv.pid(), server, kPlayingSeconds);
        table.cpu.theirs.push_back(cpu);
        table.server.theirs.push_back(serverCpu);
        table.rssMpv.theirs.push_back(peakRssKb(mpv.pid()) / 1024.0);
    };
    if (reversed) {
        theirs();
        ours();
    } else {
        ours();
        theirs();
    }
}

void print(const Table& table, int rounds, bool haveMpv) {
    QTextStream out(stdout);
    out << "\n"
        << rounds << " rounds, alternating; median (lowest–highest)"
        << (haveMpv ? "" : "; mpv is not installed, its figures are missing") << "\n"
        << "| figure | reference | reference's figure | Horchwerk | ratio | target |\n"
        << "|---|---|---|---|---|---|\n";
    for (const Figure* f :
         {&table.bareStart, &table.sampleStart, &table.longStart, &table.sampleShown,
          &table.longShown, &table.cpu, &table.server, &table.pausedCpu, &table.wakeUps,
          &table.toSilent, &table.toFull, &table.rssBare, &table.rssFloor, &table.rssMpv,
          &table.secondStart, &table.commandLine}) {
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(f->ours.size(), f->theirs.size()); ++i)
            if (f->ours[i] >= 0 && f->theirs[i] > 0)
                ratios.push_back(f->ours[i] / f->theirs[i]);
        const QString unit = QLatin1Char(' ') + f->unit;
        out << "| " << f->name << " | " << (f->reference.isEmpty() ? "—" : f->reference) << " | "
            << (f->theirs.empty() ? QStringLiteral("—")
                                  : shown(spreadOf(f->theirs), f->digits) + unit)
            << " | " << shown(spreadOf(f->ours), f->digits) << unit << " | "
            << (ratios.empty() ? QStringLiteral("—") : shown(spreadOf(ratios), 2) + " ×") << " | "
            << (f->target.isEmpty() ? "—" : f->target) << " |\n";
    }
    out.flush();
}

} // namespace

void printLeanFigures(const LeanFiles& files, int rounds) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        QTextStream(stdout) << "lean: no display\n";
        return;
    }
    // A window gone before its map is read is no error here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const bool haveMpv = !QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty();
    const qint64 server = testSoundServerPid();
    Table table;
    for (int round = 0; round < rounds; ++round) {
        startUps(display, files, table, round % 2 == 1);
        playing(display, files, table, server, round % 2 == 1, haveMpv);
    }
    XCloseDisplay(display);
    print(table, rounds, haveMpv);
}
