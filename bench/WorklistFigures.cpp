// The folder is kept between runs; each run lists it cold in a fresh worklist.
#include "WorklistFigures.h"

#include "support/AudioFixtures.h"
#include "worklist/Worklist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <sys/resource.h>

namespace {

// User plus system CPU time of the whole process in milliseconds; for example 1 s user and 250000
// µs system give 1250.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
           usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
}

// Seeds of 90 seconds are made once in a hidden subfolder, then copied in turn: i = 3 takes
// made[1] and becomes diktat00003 with that seed's extension. Targets already present are left, so
// a second run with the same count copies nothing.
void fill(const QString& folder, int count) {
    QDir().mkpath(folder);
    const QString seeds = folder + QStringLiteral("/.seeds");
    QDir().mkpath(seeds);
    const auto& fixtures = fixtures::standardFixtures();
    const QStringList made = {fixtures::make(seeds, fixtures[0], 90.0),
                              fixtures::make(seeds, fixtures[1], 90.0)};
    for (int i = 0; i < count; ++i) {
        const QString& seed = made[i % made.size()];
        const QString target = folder +
                               QStringLiteral("/diktat%1").arg(i, 5, 10, QLatin1Char('0')) +
                               seed.mid(seed.lastIndexOf(QLatin1Char('.')));
        if (!QFile::exists(target))
            QFile::copy(seed, target);
    }
}

} // namespace

WorklistFigures measureWorklistFigures(const QString& folder, int count, int idleSeconds) {
    fill(folder, count);
    WorklistFigures figures;
    worklist::WorklistOptions options;
    options.folders = {folder};
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticks;
    ticks.setInterval(5);
    // The 5 ms timer records the largest gap between its own timeouts, which is the longest this
    // thread's event loop was kept from running meanwhile.
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QEventLoop loop;
    clock.start();
    sinceTick.start();
    ticks.start();
    // Built after the clocks and ticks start, so its construction counts in firstListingMs and in
    // the longest stall.
    worklist::Worklist list(options);
    QObject::connect(&list, &worklist::Worklist::changed, &loop, [&] {
        if (list.dictations().size() >= count)
            loop.quit();
    });
    // Bounds the wait if the rows never reach `count`; firstListingMs is then about 120000.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    figures.firstListingMs = double(clock.nsecsElapsed()) / 1e6;
    figures.dictations = int(list.dictations().size());
    auto allLengthsKnown = [&] {
        for (const auto& d : list.dictations())
            if (d.lengthMs == worklist::kLengthPending)
                return false;
        return true;
    };
    QObject::connect(&list, &worklist::Worklist::changed, &loop, [&] {
        if (allLengthsKnown())
            loop.quit();
    });
    // Lengths may all be read by the time the first listing is complete, and then no further
    // change would come to end the loop.
    if (!allLengthsKnown())
        loop.exec();
    figures.allLengthsMs = double(clock.nsecsElapsed()) / 1e6;
    figures.longestUiStallMs = longest;
    // Stopped before the idle span so its own wake-ups add nothing to idleCpuMs.
    ticks.stop();

    figures.idleSeconds = idleSeconds;
    const double before = cpuMs();
    QTimer::singleShot(idleSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    figures.idleCpuMs = cpuMs() - before;
    return figures;
}
