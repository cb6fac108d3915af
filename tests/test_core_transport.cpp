// The transport below the windows: the pedals handed in as values, the one seek that every way of
// moving the position takes, and the displays and markers that follow the player.
#include "control/Transport.h"
#include "files/Markers.h"
#include "support/CoreRig.h"

#include <QTest>

namespace {

// A one-minute file ready, with the transport and the markers on the fake player.
struct Rig : CoreRig {
    Transport transport{zustand, shown, player, display, rigTexte};
    int jumps = 0;
    int saves = 0;
    Markers markers{zustand, shown, player, transport, [this] { ++saves; }};

    Rig() {
        fileReady();
        display.jumped = [this] { ++jumps; };
    }
};

const QStringList none;
using Pedals = QPair<bool, bool>; // rewind, play held
using Steps = QList<QPair<Pedals, QStringList>>;

// A seek: where to and whether playback ran, and the player's calls and where it then stands.
struct Seek {
    qint64 to = 0;
    bool spielt = false;
    QStringList calls;
    int at = 0; // the player's position and the bar's value, in ms
};

} // namespace

Q_DECLARE_METATYPE(Seek)

class CoreTransportTest : public QObject {
    Q_OBJECT

private slots:
    // Every seek, whether from the bar, a marker or a remote client: held to the recording,
    // playback goes on when it ran, and the bar and the seconds show where the player stands. A
    // seek to where the bar already stands is a seek like any other.
    void seekTo_data() {
        QTest::addColumn<Seek>("seek");
        QTest::newRow("paused") << Seek{42500, false, {"Position=42500"}, 42500};
        QTest::newRow("playing") << Seek{42500, true, {"Stop", "Position=42500", "Play"}, 42500};
        QTest::newRow("to where the bar stands") << Seek{10000, false, {"Position=10000"}, 10000};
        QTest::newRow("before the start") << Seek{-5000, false, {"Position=0"}, 0};
        QTest::newRow("beyond the end")
            << Seek{90000, true, {"Stop", "Position=60000", "Play"}, 60000};
    }
    void seekTo() {
        QFETCH(Seek, seek);
        Rig rig;
        rig.player.position = 3000; // the player moved on since the bar last followed it
        rig.shown.bar.setValue(10000);
        rig.zustand.spielt = seek.spielt;

        rig.transport.seekTo(seek.to);

        QCOMPARE(rig.player.take(), seek.calls);
        QCOMPARE(rig.shown.bar.value(), seek.at);
        QCOMPARE(rig.shown.second(), QString::number(seek.at / 1000));
        QCOMPARE(rig.shown.playerDiagnostic(), "3000"); // written before the seek
        QCOMPARE(rig.zustand.spielt, seek.spielt);
        QCOMPARE(rig.jumps, 1);
    }

    // Without a file nothing moves; out of compatible mode the player is not told and the
    // seconds display shows 0.
    void seekWithoutFileOrOutOfCompatibleMode() {
        Rig rig;
        rig.zustand.dateibereit = false;
        rig.transport.seekTo(20000);
        QCOMPARE(rig.player.take(), none);
        QCOMPARE(rig.shown.bar.value(), 0);

        rig.zustand.dateibereit = true;
        rig.zustand.kompatibel = false;
        rig.shown.setSecond(QStringLiteral("7"));
        rig.transport.seekTo(20000);
        QCOMPARE(rig.player.take(), none);
        QCOMPARE(rig.shown.bar.value(), 20000);
        QCOMPARE(rig.shown.second(), "0");
        QCOMPARE(rig.jumps, 0);
    }

    // The bar follows the player without seeking; each user move seeks, also one onto the value
    // the last update left; closing the file pulls the bar back without seeking the file.
    void barFollowsThePlayerAndUserMovesSeek() {
        Rig rig;
        rig.player.position = 5000;
        rig.display.anzeigeaktualisieren();
        QCOMPARE(rig.shown.bar.value(), 5000);
        QCOMPARE(rig.player.take(), none);

        rig.display.anzeigeaktualisieren();
        rig.shown.bar.moveByUser(5000);
        QCOMPARE(rig.player.take(), QStringList{"Position=5000"});
        rig.shown.bar.moveByUser(7000);
        QCOMPARE(rig.player.take(), QStringList{"Position=7000"});
        rig.shown.bar.moveByUser(99999);
        QCOMPARE(rig.player.take(), QStringList{"Position=60000"});
        QCOMPARE(rig.shown.bar.value(), 60000);

        rig.zustand.spielt = true;
        rig.display.anzeige_auf_0();
        QCOMPARE(rig.player.take(), (QStringList{"FileName=", "Close"}));
        QCOMPARE(rig.shown.bar.value(), 0);
        QCOMPARE(rig.shown.second(), "000");
        rig.shown.bar.moveByUser(1000);
        QCOMPARE(rig.player.take(), none);
    }

    // Pedal values, as a unit hands them in with its change: each step is the pedals held and
    // the player's calls it brings; a value that repeats brings none.
    void pedalValues_data() {
        QTest::addColumn<bool>("pedalschalter");
        QTest::addColumn<Steps>("steps");

        const Pedals up{false, false}, play{false, true}, rewind{true, false}, both{true, true};
        const QStringList start{"Play"}, stop{"Stop"};
        QTest::newRow("push button")
            << false << Steps{{play, start},
                              {play, none},
                              {both, {"Stop", "Position=27000", "Play", "Play"}},
                              {play, {"Play"}},
                              {up, stop},
                              {up, none}};
        QTest::newRow("switch") << true
                                << Steps{{play, start},
                                         {up, none},
                                         {play, stop},
                                         {up, none},
                                         {rewind, {"Stop", "Position=27000"}}};
    }
    void pedalValues() {
        QFETCH(bool, pedalschalter);
        QFETCH(Steps, steps);
        Rig rig;
        rig.zustand.pedalschalter = pedalschalter;
        rig.player.position = 30000;

        for (const auto& [pedals, calls] : steps) {
            rig.transport.pedalsChanged(HeldPedals{pedals.first, pedals.second});
            QCOMPARE(rig.player.take(), calls);
            QCOMPARE(rig.shown.rewindLamp(), pedals.first);
            QCOMPARE(rig.shown.playLamp(), pedals.second || rig.zustand.schalterstand);
        }
    }

    // A change told by the unit is acted on once: the tick that reads the same pedals after it
    // finds nothing changed, and a tick without a reading keeps the pedals held.
    void theTickAfterAToldChangeFindsNothing() {
        Rig rig;
        const HeldPedals play{false, true};
        rig.transport.pedalsChanged(play);
        QCOMPARE(rig.player.take(), QStringList{"Play"});
        QCOMPARE(rig.zustand.takt, 0);

        rig.transport.Timer1Timer(play);
        rig.transport.Timer1Timer(std::nullopt);
        QCOMPARE(rig.player.take(), none);
        QVERIFY(rig.zustand.play);
        QCOMPARE(rig.zustand.takt, 2);

        rig.transport.Timer1Timer(HeldPedals{});
        QCOMPARE(rig.player.take(), QStringList{"Stop"});
    }

    // The jump to the marker seeks through the transport, so it plays on while playing; setting
    // takes the player's whole second and saves; without compatibility the player stays.
    void markers_data() {
        QTest::addColumn<bool>("spielt");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("paused") << false << QStringList{"Position=45000"};
        QTest::newRow("playing") << true << QStringList{"Stop", "Position=45000", "Play"};
    }
    void markers() {
        QFETCH(bool, spielt);
        QFETCH(QStringList, calls);
        Rig rig;
        rig.zustand.letzteDateien[0] = rig.shown.path();
        rig.player.position = 45900;
        rig.shown.setSecond(QStringLiteral("45"));
        rig.markers.Markierungsetzen1Click();
        QCOMPARE(rig.zustand.letzteMarken[0], 45);
        QCOMPARE(rig.shown.marker(), 45);
        QCOMPARE(rig.saves, 1);

        rig.player.position = 12000;
        rig.zustand.spielt = spielt;
        rig.markers.zurMarkierungspringen1Click();
        QCOMPARE(rig.player.take(), calls);
        QCOMPARE(rig.shown.bar.value(), 45000);
        QCOMPARE(rig.shown.second(), "45");
        QCOMPARE(rig.jumps, 1);
        QCOMPARE(rig.saves, 1);

        rig.zustand.kompatibel = false;
        rig.markers.zurMarkierungspringen1Click();
        QCOMPARE(rig.player.take(), none);
        QCOMPARE(rig.shown.second(), "45");
    }
};

QTEST_GUILESS_MAIN(CoreTransportTest)
#include "test_core_transport.moc"
