// The unit sits on COM1 of a simulated serial layer whose driver cannot wait for a line change,
// so its lines are polled; everything above it is the program's own.
#include "PedalFigures.h"

#include "SinkListener.h"
#include "app/Horchwerk.h"
#include "engine/AudioPlayer.h"
#include "engine/PulseOutput.h"
#include "platform/HotkeyService.h"
#include "platform/KeyInjector.h"
#include "platform/serial/SerialLines.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The status bits the simulated unit reports with no pedal down; kPlayHeld adds DSR and RLSD, so a
// press differs from rest in those two bits only.
constexpr quint32 kAtRest = SerialLines::MS_CTS_ON;
constexpr quint32 kPlayHeld = kAtRest | SerialLines::MS_DSR_ON | SerialLines::MS_RLSD_ON;

// Answers the program's serial calls itself: only /dev/ttyS0 opens, with handle 7 and no error,
// and any other path fails with ENOENT.
class SimulatedUnit : public SerialLines {
public:
    // Returned by every readModemStatus; the press callback in measurePedalFigures sets it, and
    // the program sees a change only on its next poll.
    quint32 bits = kAtRest;
    Opened openExclusive(const QString& path) override {
        return path == QLatin1String("/dev/ttyS0") ? Opened{7, 0} : Opened{kNoHandle, ENOENT};
    }
    Status readModemStatus(Handle) override { return {bits, 0}; }
    void close(Handle) override {}
};

// Reports hotkeys as available but binds nothing.
class NoKeys : public HotkeyService {
public:
    bool available() const override { return true; }
    void bind(const std::vector<HotkeyRequest>&) override {}
};

// Drops any text the program asks to type.
class NoTyping : public KeyInjector {
public:
    void type(const QString&) override {}
};

// A USB pedal unit of the first listed model, as sysfs and /dev would show it.
int simulatedUsbUnit(const QTemporaryDir& root) {
    // Lays out root/sys/class/hidraw/hidraw0/device/uevent with the unit's HID_ID line, and
    // root/dev/hidraw0 as a FIFO; the program is pointed at both folders through hidrawRoots.
    const QString device = root.filePath(QStringLiteral("sys/class/hidraw/hidraw0/device"));
    QDir().mkpath(device);
    QDir().mkpath(root.filePath(QStringLiteral("dev")));
    QFile uevent(device + QStringLiteral("/uevent"));
    uevent.open(QIODevice::WriteOnly);
    uevent.write("HID_ID=0003:000005F3:000000FF\n");
    uevent.close();
    const QByteArray node = QFile::encodeName(root.filePath(QStringLiteral("dev/hidraw0")));
    ::mkfifo(node.constData(), 0600);
    // O_RDWR lets the open of the FIFO return without a reader on Linux; the descriptor is where
    // the bench writes reports, or -1 if the open failed.
    return ::open(node.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

// -1 in both when no press was heard.
struct Stats {
    double median = -1;
    double max = -1;
};

// Presses a play pedal 20 times, each time at a random moment against the tick.
Stats pressTwentyTimes(SinkListener& sink, int tickMs, const std::function<void(bool)>& playPedal);

} // namespace

// With no sound server connection, the figures return as defaults: all times -1 and a 140 ms tick.
PedalFigures measurePedalFigures(const QString& file) {
    PedalFigures figures;
    auto output = audio::PulseOutput::connect();
    if (!output)
        return figures;
    QTemporaryDir config;
    QTemporaryDir usbRoot;
    const int usbUnit = simulatedUsbUnit(usbRoot);
    auto unit = std::make_unique<SimulatedUnit>();
    // Kept before the unique_ptr moves into services, so the press callback can still set its
    // bits.
    SimulatedUnit* lines = unit.get();
    Services services;
    services.player = std::make_unique<audio::AudioPlayer>(std::move(output));
    services.serial = std::move(unit);
    services.hotkeys = std::make_unique<NoKeys>();
    services.keys = std::make_unique<NoTyping>();
    services.hidrawRoots = {usbRoot.filePath(QStringLiteral("sys")),
                            usbRoot.filePath(QStringLiteral("dev"))};
    // The settings file lies in a fresh temporary folder, so the run reads and writes no existing
    // settings.
    Horchwerk program(std::move(services), file,
                      SettingsStore::Locations{config.filePath(QStringLiteral("h.conf")), {}});
    TForm1& window = program.window();
    window.show();
    // The program's polling interval, used by pressTwentyTimes to spread the press moments over
    // one tick.
    figures.tickMs = program.run().tick().interval();
    SinkListener sink;
    sink.idle(800);
    const Stats serial = pressTwentyTimes(
        sink, figures.tickMs, [&](bool held) { lines->bits = held ? kPlayHeld : kAtRest; });
    const Stats usb = pressTwentyTimes(sink, figures.tickMs, [&](bool held) {
        const char report = held ? 0x02 : 0x00; // bit 1: the middle pedal
        // The result is ignored: a failed write shows as a press with no sound, which
        // pressTwentyTimes drops.
        [[maybe_unused]] const auto written = ::write(usbUnit, &report, 1);
    });
    window.close();
    ::close(usbUnit);
    // The serial unit's figures go in the unprefixed fields.
    figures.medianMs = serial.median;
    figures.maxMs = serial.max;
    figures.usbMedianMs = usb.median;
    figures.usbMaxMs = usb.max;
    return figures;
}

namespace {

Stats pressTwentyTimes(SinkListener& sink, int tickMs, const std::function<void(bool)>& playPedal) {
    std::vector<double> times;
    for (int press = 0; press < 20; ++press) {
        // Timed from setting the held state to the first loud sample; a -1 (no sound within the
        // default 2000 ms) is dropped, so the figures cover heard presses only.
        const double ms = sink.msUntilSound([&] { playPedal(true); });
        if (ms >= 0)
            times.push_back(ms);
        sink.idle(250);
        playPedal(false);
        // 450 ms plus a random 0 to tickMs−1 ms, so the presses land at different points of the
        // polling tick; with a 140 ms tick the gap is 450 to 589 ms.
        sink.idle(450 + int(QRandomGenerator::global()->bounded(tickMs)));
    }
    std::sort(times.begin(), times.end());
    Stats stats;
    if (!times.empty()) {
        // The upper median: with 19 heard presses index 9, with 20 index 10.
        stats.median = times[times.size() / 2];
        stats.max = times.back();
    }
    return stats;
}

} // namespace
