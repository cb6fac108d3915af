// A desktop shortcut's runs of one action, as a typist's presses and held keys make them.
#include "remote/ShortcutPresses.h"

#include <QTest>
#include <algorithm>
#include <vector>

using remote::ShortcutPresses;

namespace {

// Runs of one action that the desktop started at `started` and that arrive `late` ms after
// that (none: at once); the start times of the runs it acted for, and when each acted.
struct Acted {
    std::vector<qint64> runs;
    std::vector<qint64> at;
};
Acted acted(const std::vector<qint64>& started, const std::vector<qint64>& late = {}) {
    qint64 now = 0;
    std::vector<std::pair<qint64, std::function<void()>>> waiting;
    Acted result;
    ShortcutPresses presses({500, 30}, [&now, &waiting](int ms, std::function<void()> act) {
        waiting.emplace_back(now + ms, std::move(act));
    });
    // Runs what was due by `until`, in the order it fell due.
    const auto runDue = [&](qint64 until) {
        for (bool ran = true; ran;) {
            ran = false;
            for (std::size_t i = 0; i < waiting.size(); ++i)
                if (waiting[i].first <= until) {
                    auto [due, act] = std::move(waiting[i]);
                    waiting.erase(waiting.begin() + qsizetype(i));
                    now = due;
                    act();
                    ran = true;
                    break;
                }
        }
    };
    std::vector<std::pair<qint64, qint64>> arrivals; // arrival, start
    for (std::size_t i = 0; i < started.size(); ++i)
        arrivals.emplace_back(started[i] + (i < late.size() ? late[i] : 0), started[i]);
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [arrival, start] : arrivals) {
        runDue(arrival);
        now = arrival;
        presses.arrived(QStringLiteral("Rewind"), start, [&now, &result, start = start] {
            result.runs.push_back(start);
            result.at.push_back(now);
        });
    }
    runDue(arrivals.back().first + 10000);
    return result;
}

std::vector<qint64> actedAt(const std::vector<qint64>& started) {
    return acted(started).at;
}

// A key held from `from` for `heldMs`: the press, then the repeats after the delay.
std::vector<qint64> held(qint64 from, qint64 heldMs) {
    std::vector<qint64> arrivals{from};
    for (qint64 t = from + 500; t <= from + heldMs; t += 30)
        arrivals.push_back(t);
    return arrivals;
}

std::vector<qint64> joined(std::vector<qint64> a, const std::vector<qint64>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class ShortcutPressesTest : public QObject {
    Q_OBJECT

private slots:
    void pressesActOnceEach_data() {
        QTest::addColumn<std::vector<qint64>>("arrivals");
        QTest::addColumn<std::vector<qint64>>("acted");
        QTest::newRow("one press") << std::vector<qint64>{0} << std::vector<qint64>{0};
        QTest::newRow("held for 0.8 s") << held(0, 800) << std::vector<qint64>{0};
        QTest::newRow("held, released, held again")
            << joined(held(0, 800), held(2000, 900)) << std::vector<qint64>{0, 2000};
        QTest::newRow("a quick double tap")
            << std::vector<qint64>{0, 220} << std::vector<qint64>{0, 220};
        // About one repeat delay apart: the second waits until no repeat followed it.
        QTest::newRow("a slower double tap")
            << std::vector<qint64>{0, 510} << std::vector<qint64>{0, 1430};
        QTest::newRow("a slow double tap, then held")
            << joined({0}, held(510, 700)) << std::vector<qint64>{0, 1010};
        QTest::newRow("a slow double tap, then another press")
            << std::vector<qint64>{0, 510, 1000} << std::vector<qint64>{0, 1000, 1920};
        QTest::newRow("three taps")
            << std::vector<qint64>{0, 300, 1200} << std::vector<qint64>{0, 300, 1200};
        // A press right after a held key's last repeat is a new press at once.
        QTest::newRow("a press after holding")
            << joined(held(0, 800), {1300}) << std::vector<qint64>{0, 1300};
    }
    void pressesActOnceEach() {
        QFETCH(std::vector<qint64>, arrivals);
        QFETCH(std::vector<qint64>, acted);
        QCOMPARE(actedAt(arrivals), acted);
    }

    // A loaded desktop: it started the command lines of a key held for 0.8 s late and unevenly
    // (as measured: the first repeat 520 ms after the press, then 70 to 220 ms apart, on after
    // the release), and they arrive about half a second late, spread and out of order.
    void aHeldKeyOnALoadedDesktopActsOnce() {
        const std::vector<qint64> started{0, 520, 590, 670, 780, 1000, 1130, 1280, 1320, 1420};
        const std::vector<qint64> late{450, 530, 500, 480, 520, 600, 450, 700, 480, 420};
        QCOMPARE(acted(started, late).runs, std::vector<qint64>{0});
        // Then pressed again, after the key was let go.
        QCOMPARE(acted(joined(started, {2400}), joined(late, {600})).runs,
                 (std::vector<qint64>{0, 2400}));
    }

    // Two keys held at once repeat only one of them on a real keyboard, but each action is
    // judged on its own arrivals.
    void actionsAreJudgedApart() {
        QStringList acted;
        ShortcutPresses presses({500, 30}, [](int, std::function<void()>) {});
        presses.arrived(QStringLiteral("Rewind"), 0, [&] { acted << QStringLiteral("Rewind"); });
        presses.arrived(QStringLiteral("Play"), 40, [&] { acted << QStringLiteral("Play"); });
        for (const qint64 repeat : {530, 560, 590})
            presses.arrived(QStringLiteral("Rewind"), repeat,
                            [&] { acted << QStringLiteral("Rewind"); });
        QCOMPARE(acted, (QStringList{"Rewind", "Play"}));
    }

    // The system tells this process's start, on the clock that the running program reads.
    void theStartIsOnTheBootClock() {
        const qint64 start = ShortcutPresses::processStartMs();
        QVERIFY(start > 0);
        QVERIFY(start <= ShortcutPresses::bootClockMs());
    }
};

QTEST_GUILESS_MAIN(ShortcutPressesTest)
#include "test_shortcut_presses.moc"
