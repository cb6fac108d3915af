// A desktop shortcut's runs of one action, as a typist's presses and held keys make them.
#include "remote/ShortcutPresses.h"

#include <QTest>
#include <vector>

using remote::ShortcutPresses;

namespace {

// The arrivals of one action at the given milliseconds; the times at which it acted.
std::vector<qint64> actedAt(const std::vector<qint64>& arrivals) {
    qint64 now = 0;
    std::vector<std::pair<qint64, std::function<void()>>> waiting;
    std::vector<qint64> acted;
    ShortcutPresses presses(
        {500, 30}, [&now] { return now; },
        [&now, &waiting](int ms, std::function<void()> act) {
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
    for (const qint64 arrival : arrivals) {
        runDue(arrival);
        now = arrival;
        presses.arrived(QStringLiteral("Rewind"), [&now, &acted] { acted.push_back(now); });
    }
    runDue(arrivals.back() + 10000);
    return acted;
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
            << std::vector<qint64>{0, 510} << std::vector<qint64>{0, 610};
        QTest::newRow("a slow double tap, then held")
            << joined({0}, held(510, 700)) << std::vector<qint64>{0, 610};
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

    // Two keys held at once repeat only one of them on a real keyboard, but each action is
    // judged on its own arrivals.
    void actionsAreJudgedApart() {
        qint64 now = 0;
        QStringList acted;
        ShortcutPresses presses(
            {500, 30}, [&now] { return now; }, [](int, std::function<void()>) {});
        presses.arrived(QStringLiteral("Rewind"), [&] { acted << QStringLiteral("Rewind"); });
        now = 40;
        presses.arrived(QStringLiteral("Play"), [&] { acted << QStringLiteral("Play"); });
        now = 70;
        presses.arrived(QStringLiteral("Rewind"), [&] { acted << QStringLiteral("Rewind"); });
        QCOMPARE(acted, (QStringList{"Rewind", "Play"}));
    }
};

QTEST_GUILESS_MAIN(ShortcutPressesTest)
#include "test_shortcut_presses.moc"
