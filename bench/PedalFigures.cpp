// The unit sits on COM1 of a simulated serial layer; everything above it is the program's own.
#include "PedalFigures.h"

#include "platform/HotkeyService.h"
#include "platform/KeyInjector.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/PulseOutput.h"
#include "platform/serial/SerialLines.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <vector>

namespace {

constexpr quint32 kAtRest = SerialLines::MS_CTS_ON;
constexpr quint32 kPlayHeld = kAtRest | SerialLines::MS_DSR_ON | SerialLines::MS_RLSD_ON;

class SimulatedUnit : public SerialLines {
public:
    quint32 bits = kAtRest;
    Opened openExclusive(const QString& path) override {
        return path == QLatin1String("/dev/ttyS0") ? Opened{7, 0} : Opened{kNoHandle, ENOENT};
    }
    Status readModemStatus(Handle) override { return {bits, 0}; }
    bool setDtr(Handle, bool) override { return true; }
    void close(Handle) override {}
};

class NoKeys : public HotkeyService {
public:
    bool available() const override { return true; }
    bool registerKey(int, quint32) override { return true; }
    void withdraw(int) override {}
};

class NoTyping : public KeyInjector {
public:
    void send(const std::vector<KeyEvent>&) override {}
};

// Reads parec while the event loop runs; ms until a block with sound arrives, or -1.
double untilSound(QProcess& parec, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        parec.waitForReadyRead(1);
        const QByteArray bytes = parec.readAll();
        const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / 2; ++i)
            if (std::abs(samples[i]) > 300)
                return clock.nsecsElapsed() / 1e6;
    }
    return -1;
}

void runFor(QProcess& parec, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        parec.waitForReadyRead(2);
        parec.readAll();
    }
}

} // namespace

PedalFigures measurePedalFigures(const QString& file) {
    PedalFigures figures;
    auto output = audio::PulseOutput::connect();
    if (!output)
        return figures;
    QTemporaryDir config;
    auto unit = std::make_unique<SimulatedUnit>();
    SimulatedUnit* lines = unit.get();
    MainWindowServices services;
    services.player = std::make_unique<audio::AudioPlayer>(std::move(output));
    services.serial = std::move(unit);
    services.hotkeys = std::make_unique<NoKeys>();
    services.keys = std::make_unique<NoTyping>();
    TForm1 window(std::move(services), file,
                  SettingsStore::Locations{config.filePath(QStringLiteral("h.conf")), {}});
    window.show();
    figures.tickMs = window.tickTimer().interval();
    QProcess parec;
    parec.start("parec",
                {"--latency-msec=5", "-d", qEnvironmentVariable("HORCH_TEST_SINK") + ".monitor",
                 "--format=s16le", "--channels=1", "--rate=44100", "--raw"});
    parec.waitForStarted();
    runFor(parec, 800);
    std::vector<double> times;
    for (int press = 0; press < 20; ++press) {
        lines->bits = kPlayHeld;
        const double ms = untilSound(parec, 2000);
        if (ms >= 0)
            times.push_back(ms);
        runFor(parec, 250);
        lines->bits = kAtRest;
        runFor(parec, 450 + press * 23); // a new phase against the tick each time
    }
    parec.terminate();
    parec.waitForFinished();
    window.close();
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        figures.medianMs = times[times.size() / 2];
        figures.maxMs = times.back();
    }
    return figures;
}
