// Transport: the control pass, the tick with its pedal changes and forced passes, a pedal change
// acted on as it is told, the commands.
#include "control/PositionDisplay.h"
#include "control/SoundLoss.h"
#include "control/Transport.h"
#include "i18n/Texte.h"
#include "state/Zustand.h"
#include "support/FakeDialogs.h"
#include "support/FormRig.h"
#include "ui/StatusPanels.h"
#include "ui_TForm1.h"

#include <QMainWindow>
#include <QTest>

namespace {

// The main window's real controls around a fake player, with a one-minute file ready and a pedal
// unit whose lines the test sets.
struct Rig : FormRig {
    Texte texte;
    Transport transport{zustand, shown, player, display, texte};
    bool rewindPedal = false;
    bool playPedal = false;

    Rig() {
        texte.Texte_laden(QStringLiteral("Deutsch"));
        form.Label3->hide();
        form.Label4->hide();
        fileReady();
        player.take();
    }

    // Ticks that read the pedals as the unit shows them.
    void ticks(int n) {
        while (n-- > 0)
            transport.Timer1Timer(held());
    }
    // The pedals change, and the next tick reads them.
    void pedals(bool rewind, bool play) {
        rewindPedal = rewind;
        playPedal = play;
        transport.Timer1Timer(held());
    }
    HeldPedals held() const { return {rewindPedal, playPedal}; }
    bool rewindLamp() const { return !form.Label3->isHidden(); }
    bool playLamp() const { return !form.Label4->isHidden(); }
};

const QStringList none;
using PedalStates = QList<QPair<bool, bool>>; // rewind, play

} // namespace

class TransportTest : public QObject {
    Q_OBJECT

private slots:
    // One pass from position 10000 with the rewind step 6: every row of the decision table, the
    // rewind before it, and the flags without player calls out of compatible mode.
    void controlPass_data() {
        QTest::addColumn<bool>("rewind");
        QTest::addColumn<bool>("playtaste");
        QTest::addColumn<bool>("play");
        QTest::addColumn<bool>("pedalschalter");
        QTest::addColumn<bool>("schalterstand");
        QTest::addColumn<bool>("spielt");
        QTest::addColumn<bool>("kompatibel");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("spieltAfter");
        QTest::addColumn<bool>("schalterstandAfter");

        const bool T = true, F = false;
        const QStringList play{"Play"}, stop{"Stop"};
        //                                   rew pt  pl  sw  sst sp  komp
        QTest::newRow("latched plays") << F << T << F << F << F << F << T << play << T << F;
        QTest::newRow("latched overrides a switched-on pedal")
            << F << T << T << T << T << T << T << play << T << T;
        QTest::newRow("push released while playing pauses")
            << F << F << F << F << F << T << T << stop << F << F;
        QTest::newRow("push released keeps schalterstand")
            << F << F << F << F << T << T << T << stop << F << T;
        QTest::newRow("push released while paused")
            << F << F << F << F << F << F << T << none << F << F;
        QTest::newRow("switch released changes nothing")
            << F << F << F << T << T << T << T << none << T << T;
        QTest::newRow("switch pressed switches off")
            << F << F << T << T << T << T << T << stop << F << F;
        QTest::newRow("switch pressed switches on")
            << F << F << T << T << F << F << T << play << T << T;
        QTest::newRow("push held plays") << F << F << T << F << F << F << T << play << T << F;
        QTest::newRow("push held while playing plays again")
            << F << F << T << F << F << T << T << play << T << F;
        QTest::newRow("rewind while playing jumps and plays on")
            << T << F << T << F << F << T << T
            << QStringList{"Stop", "Position=7000", "Play", "Play"} << T << F;
        QTest::newRow("rewind while paused jumps only")
            << T << F << F << F << F << F << T << QStringList{"Stop", "Position=7000"} << F << F;
        QTest::newRow("incompatible push held")
            << F << F << T << F << F << F << F << none << T << F;
        QTest::newRow("incompatible switch pressed")
            << F << F << T << T << F << F << F << none << T << T;
        QTest::newRow("incompatible rewind") << T << F << T << F << F << T << F << none << T << F;
    }
    void controlPass() {
        QFETCH(bool, rewind);
        QFETCH(bool, playtaste);
        QFETCH(bool, play);
        QFETCH(bool, pedalschalter);
        QFETCH(bool, schalterstand);
        QFETCH(bool, spielt);
        QFETCH(bool, kompatibel);
        QFETCH(QStringList, calls);
        QFETCH(bool, spieltAfter);
        QFETCH(bool, schalterstandAfter);

        Rig rig;
        rig.player.position = 10000;
        rig.zustand.rewind = rewind;
        rig.zustand.playtaste = playtaste;
        rig.zustand.play = play;
        rig.zustand.pedalschalter = pedalschalter;
        rig.zustand.schalterstand = schalterstand;
        rig.zustand.spielt = spielt;
        rig.zustand.kompatibel = kompatibel;

        rig.transport.audiosteuerung();

        QCOMPARE(rig.player.take(), calls);
        QCOMPARE(rig.zustand.spielt, spieltAfter);
        QCOMPARE(rig.zustand.schalterstand, schalterstandAfter);
        QCOMPARE(rig.zustand.playtaste, playtaste);
    }

    // Push-button mode through press, hold and release: the lamps, the status line and the count.
    void pedalChangesRunAPass() {
        Rig rig;
        rig.ticks(5);
        QCOMPARE(rig.zustand.takt, 5);

        rig.pedals(false, true);
        QCOMPARE(rig.player.take(), QStringList{"Play"});
        QVERIFY(rig.playLamp());
        QVERIFY(!rig.rewindLamp());
        QCOMPARE(rig.zustand.takt, 0);
        QCOMPARE(rig.form.Label28->text(), "Pause");

        rig.player.position = 4200;
        rig.ticks(3);
        QCOMPARE(rig.player.take(), none);
        QCOMPARE(rig.form.StaticText1->text(), "4");
        QCOMPARE(rig.form.Label35->text(), "4200");
        QCOMPARE(rig.form.TrackBar1->value(), 0); // the bar follows only at passes

        rig.pedals(true, true);
        QVERIFY(rig.rewindLamp());
        QCOMPARE(rig.player.take(), (QStringList{"Stop", "Position=1200", "Play", "Play"}));
        QCOMPARE(rig.form.TrackBar1->value(), 1200);

        rig.pedals(false, false);
        QCOMPARE(rig.player.take(), QStringList{"Stop"});
        QVERIFY(!rig.rewindLamp());
        QVERIFY(!rig.playLamp());
        QVERIFY(!rig.zustand.spielt);
    }

    // A change told by a unit runs the tick's pedal step at once and exactly as the tick would;
    // the tick after it finds nothing changed, so a press is one action (in switch mode a second
    // one would switch back). Each row is a run of pedal states, rewind and play.
    void toldChangeActsOnceAsTheTickWould_data() {
        QTest::addColumn<bool>("pedalschalter");
        QTest::addColumn<bool>("latched");
        QTest::addColumn<PedalStates>("states");

        const QPair<bool, bool> up{false, false}, play{false, true}, rewind{true, false},
            both{true, true};
        QTest::newRow("push button")
            << false << false << PedalStates{play, up, play, both, play, up};
        QTest::newRow("switch") << true << false << PedalStates{play, up, play, up, rewind, up};
        QTest::newRow("play latched, then a pedal") << false << true << PedalStates{play, up};
        QTest::newRow("switch, latched, rewind") << true << true << PedalStates{rewind, play, up};
    }
    void toldChangeActsOnceAsTheTickWould() {
        QFETCH(bool, pedalschalter);
        QFETCH(bool, latched);
        QFETCH(PedalStates, states);
        Rig told;
        Rig ticked;
        for (Rig* rig : {&told, &ticked}) {
            rig->zustand.pedalschalter = pedalschalter;
            rig->player.position = 30000;
            rig->ticks(3);
            if (latched)
                rig->transport.play();
            rig->player.take();
        }

        for (const auto& [rewind, play] : states) {
            told.rewindPedal = rewind;
            told.playPedal = play;
            told.transport.pedalsChanged(told.held());
            ticked.pedals(rewind, play);

            QCOMPARE(told.player.take(), ticked.player.take());
            QCOMPARE(told.rewindLamp(), ticked.rewindLamp());
            QCOMPARE(told.playLamp(), ticked.playLamp());
            QCOMPARE(told.zustand.spielt, ticked.zustand.spielt);
            QCOMPARE(told.zustand.playtaste, ticked.zustand.playtaste);
            QCOMPARE(told.zustand.takt, 0);
            told.ticks(1);
            QCOMPARE(told.player.take(), none);
        }
    }

    // Told without a change (a line that is no pedal, a report that repeats) or without a file,
    // the step does nothing: no pass, and the count to the forced pass goes on.
    void toldWithoutChangeDoesNothing() {
        Rig rig;
        rig.pedals(false, true);
        rig.ticks(4);
        rig.player.take();

        rig.transport.pedalsChanged(rig.held());
        QCOMPARE(rig.player.take(), none);
        QCOMPARE(rig.zustand.takt, 4);

        rig.zustand.dateibereit = false;
        rig.playPedal = false;
        rig.transport.pedalsChanged(rig.held());
        QVERIFY(rig.zustand.play);
        QCOMPARE(rig.player.take(), none);
    }

    // The play command owns playback until a pedal line changes; the tick ends it first.
    void playPedalWhileLatched_data() {
        QTest::addColumn<bool>("pedalschalter");
        QTest::addColumn<QStringList>("pressCalls");
        QTest::addColumn<bool>("spieltWhileHeld");
        QTest::addColumn<QStringList>("releaseCalls");

        QTest::newRow("push button: the pedal takes over")
            << false << QStringList{"Stop", "Play", "Play"} << true << QStringList{"Stop"};
        QTest::newRow("switch: on in the stop, off in the tick's pass")
            << true << QStringList{"Stop", "Play", "Stop"} << false << none;
    }
    void playPedalWhileLatched() {
        QFETCH(bool, pedalschalter);
        QFETCH(QStringList, pressCalls);
        QFETCH(bool, spieltWhileHeld);
        QFETCH(QStringList, releaseCalls);

        Rig rig;
        rig.zustand.pedalschalter = pedalschalter;
        rig.transport.play();
        rig.player.take();

        rig.pedals(false, true);
        QCOMPARE(rig.player.take(), pressCalls);
        QVERIFY(!rig.zustand.playtaste);
        QCOMPARE(rig.zustand.spielt, spieltWhileHeld);
        QVERIFY(!rig.zustand.schalterstand);
        QVERIFY(rig.playLamp());

        rig.pedals(false, false);
        QCOMPARE(rig.player.take(), releaseCalls);
        QVERIFY(!rig.zustand.spielt);
        QVERIFY(!rig.playLamp());
    }

    // The stop inside the tick jumps back once, the tick's own pass once more; paused at the end.
    void rewindPedalWhileLatchedJumpsTwice() {
        Rig rig;
        rig.player.position = 20000;
        rig.transport.play();
        rig.player.take();

        rig.pedals(true, false);

        QCOMPARE(rig.player.take(),
                 (QStringList{"Stop", "Stop", "Position=17000", "Stop", "Position=14000"}));
        QCOMPARE(rig.player.position, 14000);
        QVERIFY(!rig.zustand.spielt);
        QVERIFY(!rig.zustand.playtaste);
        QVERIFY(rig.rewindLamp());
    }

    // In either mode the pass after the stop plays again while the pedal is held.
    void stopCommandWhilePedalHeld_data() {
        QTest::addColumn<bool>("pedalschalter");
        QTest::newRow("push button") << false;
        QTest::newRow("switch") << true;
    }
    void stopCommandWhilePedalHeld() {
        QFETCH(bool, pedalschalter);
        Rig rig;
        rig.zustand.pedalschalter = pedalschalter;
        rig.pedals(false, true);
        rig.player.take();

        rig.transport.pause();

        QCOMPARE(rig.player.take(), (QStringList{"Stop", "Play"}));
        QVERIFY(rig.zustand.spielt);
        QCOMPARE(rig.zustand.schalterstand, pedalschalter);
        QVERIFY(!rig.playLamp()); // the lamp waits for the next pedal change
    }

    void switchHeldTogglesAtEveryForcedPass() {
        Rig rig;
        rig.zustand.pedalschalter = true;
        rig.pedals(false, true);
        QCOMPARE(rig.player.take(), QStringList{"Play"});

        rig.ticks(50);
        QCOMPARE(rig.player.take(), none);
        rig.ticks(1);
        QCOMPARE(rig.player.take(), QStringList{"Stop"});
        QVERIFY(!rig.zustand.schalterstand);
        QVERIFY(rig.playLamp());

        rig.ticks(51);
        QCOMPARE(rig.player.take(), QStringList{"Play"});
        QVERIFY(rig.zustand.schalterstand);
    }

    void rewindHeldJumpsAtPressAndAtEveryForcedPass() {
        Rig rig;
        rig.player.position = 40000;
        rig.pedals(true, false);
        QCOMPARE(rig.player.position, 37000);

        rig.ticks(50);
        QCOMPARE(rig.player.position, 37000);
        rig.ticks(1);
        QCOMPARE(rig.player.position, 34000);
        rig.ticks(51);
        QCOMPARE(rig.player.position, 31000);
        QCOMPARE(rig.form.TrackBar1->value(), 31000);

        rig.pedals(false, false);
        QCOMPARE(rig.player.position, 31000);
        QVERIFY(!rig.rewindLamp());
    }

    // Only the tick's own passes restart the count towards the forced pass.
    void commandPassesLeaveTheCount() {
        Rig rig;
        rig.ticks(20);
        rig.transport.play();
        rig.transport.MediaPlayer1Click(false);
        QCOMPARE(rig.zustand.takt, 20);
        rig.player.take();

        rig.ticks(30);
        QCOMPARE(rig.player.take(), none);
        rig.ticks(1);
        QCOMPARE(rig.player.take(), QStringList{"Play"}); // the latch holds at the forced pass
        QCOMPARE(rig.zustand.takt, 0);
    }

    // A tick without a reading (no unit found, or none could be read) keeps the pedals held.
    void tickWithoutAReadingKeepsThePedals() {
        Rig rig;
        rig.pedals(false, true);
        rig.player.take();
        rig.transport.Timer1Timer(std::nullopt);
        rig.transport.Timer1Timer(std::nullopt);
        QCOMPARE(rig.player.take(), none);
        QVERIFY(rig.zustand.play);
        QCOMPARE(rig.zustand.takt, 2);
    }

    // The tick that finds the end has already written the playing text.
    void endOfMediaEndsTheLatch() {
        Rig rig;
        rig.player.position = 59000;
        rig.transport.play();
        rig.ticks(1);
        QCOMPARE(rig.form.Label28->text(), "Wiedergabe");
        rig.player.take();

        rig.player.position = 60000;
        rig.ticks(1);
        QCOMPARE(rig.player.take(), QStringList{"Stop"});
        QVERIFY(!rig.zustand.spielt);
        QVERIFY(!rig.zustand.playtaste);
        QCOMPARE(rig.form.Label28->text(), "Wiedergabe");
        QCOMPARE(rig.form.StaticText1->text(), "60");

        rig.ticks(1);
        QCOMPARE(rig.form.Label28->text(), "Pause");
    }

    // The play button restarts a file played to its end; the play command plays at the end and
    // the next tick stops again.
    void playAtTheEnd_data() {
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("spielt");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("nextTickCalls");

        QTest::newRow("button restarts")
            << true << false << QStringList{"Position=0", "Play"} << none;
        QTest::newRow("button before the tick saw the end")
            << true << true << QStringList{"Play"} << QStringList{"Stop"};
        QTest::newRow("hotkey") << false << false << QStringList{"Play"} << QStringList{"Stop"};
    }
    void playAtTheEnd() {
        QFETCH(bool, button);
        QFETCH(bool, spielt);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, nextTickCalls);

        Rig rig;
        rig.player.position = rig.player.length;
        rig.zustand.spielt = spielt;
        if (button)
            rig.transport.playOrOpen();
        else
            rig.transport.play();
        QCOMPARE(rig.player.take(), calls);
        QVERIFY(rig.zustand.playtaste);

        rig.ticks(1);
        QCOMPARE(rig.player.take(), nextTickCalls);
    }

    // Targets before the start or beyond the end go to the player as they are.
    void jumpsAreNotClamped_data() {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("spielt");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("rewind near the start")
            << false << 2000 << false << QStringList{"Stop", "Position=-1000"};
        QTest::newRow("rewind while playing")
            << false << 2000 << true << QStringList{"Stop", "Position=-1000", "Play"};
        QTest::newRow("forward near the end")
            << true << 58000 << true << QStringList{"Stop", "Position=63000", "Play"};
    }
    void jumpsAreNotClamped() {
        QFETCH(bool, forward);
        QFETCH(int, from);
        QFETCH(bool, spielt);
        QFETCH(QStringList, calls);

        Rig rig;
        rig.player.position = from;
        rig.zustand.spielt = spielt;
        if (forward)
            rig.transport.forward();
        else
            rig.transport.rewind();
        QCOMPARE(rig.player.take(), calls);
        QCOMPARE(rig.zustand.spielt, spielt);
        QCOMPARE(rig.form.TrackBar1->value(), int(rig.player.position));
    }

    // The handler's pass runs first, then the button's own action.
    void playerButtons_data() {
        QTest::addColumn<bool>("playButton");
        QTest::addColumn<bool>("pedalschalter");
        QTest::addColumn<bool>("schalterstand");
        QTest::addColumn<bool>("spielt");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("spieltAfter");

        QTest::newRow("play") << true << false << false << false << QStringList{"Play", "Play"}
                              << true;
        QTest::newRow("stop while playing")
            << false << false << false << true << QStringList{"Stop", "Stop"} << false;
        QTest::newRow("stop while paused")
            << false << false << false << false << QStringList{"Stop"} << false;
        QTest::newRow("play in switch mode switched on")
            << true << true << true << true << QStringList{"Stop", "Play"} << false;
    }
    void playerButtons() {
        QFETCH(bool, playButton);
        QFETCH(bool, pedalschalter);
        QFETCH(bool, schalterstand);
        QFETCH(bool, spielt);
        QFETCH(QStringList, calls);
        QFETCH(bool, spieltAfter);

        Rig rig;
        rig.zustand.pedalschalter = pedalschalter;
        rig.zustand.schalterstand = schalterstand;
        rig.zustand.spielt = spielt;
        rig.zustand.play = !playButton;
        rig.transport.MediaPlayer1Click(playButton);
        QCOMPARE(rig.zustand.play, playButton);
        QCOMPARE(rig.player.take(), calls);
        QCOMPARE(rig.zustand.spielt, spieltAfter);
    }

    // A media control, a key or a button shows its effect at once; the tick would come later.
    void commandsShowTheStatusAtOnce() {
        Rig rig;
        rig.form.Label28->setText(QStringLiteral("Pause"));
        rig.transport.play();
        QCOMPARE(rig.form.Label28->text(), "Wiedergabe");
        rig.transport.pause();
        QCOMPARE(rig.form.Label28->text(), "Pause");
        rig.transport.playOrOpen();
        QCOMPARE(rig.form.Label28->text(), "Wiedergabe");
        rig.transport.pause();
        QCOMPARE(rig.form.Label28->text(), "Pause");
    }

    void withoutFileOnlyThePlayButtonActs() {
        Rig rig;
        rig.zustand.dateibereit = false;
        rig.zustand.takt = 7;
        rig.zustand.rewind = true;
        rig.zustand.play = true;
        rig.rewindPedal = false;
        rig.player.position = 5000;
        int dialogs = 0;
        rig.transport.Datei_laden = [&dialogs] { ++dialogs; };

        rig.transport.Timer1Timer(rig.held());
        rig.transport.audiosteuerung();
        rig.transport.play();
        rig.transport.pause();
        rig.transport.rewind();
        rig.transport.forward();
        QCOMPARE(rig.player.take(), none);
        QCOMPARE(rig.zustand.takt, 7);
        QVERIFY(rig.zustand.rewind);
        QVERIFY(!rig.zustand.playtaste);
        QVERIFY(!rig.zustand.spielt);

        rig.transport.playOrOpen();
        QCOMPARE(dialogs, 1);
        QCOMPARE(rig.player.take(), none);
        QVERIFY(!rig.zustand.playtaste);

        rig.transport.Datei_laden = nullptr;
        rig.transport.playOrOpen();
    }

    // The sound server goes away while the key or the held pedal plays: the program pauses as
    // the stop key does, keeps the position, says why once; play presses meanwhile stay paused
    // with the status telling why, and the first one after the server is back plays on.
    void soundServerLossPausesAndSaysWhyOnce_data() {
        QTest::addColumn<bool>("byPedal");
        QTest::newRow("play key") << false;
        QTest::newRow("held pedal") << true;
    }
    void soundServerLossPausesAndSaysWhyOnce() {
        QFETCH(bool, byPedal);
        Rig rig;
        FakeDialogs dialogs;
        SoundLoss loss(rig.player, rig.transport, dialogs, rig.texte);
        const auto pressPlay = [&] {
            if (byPedal)
                rig.ticks(52); // the held pedal is seen again by a forced pass
            else
                rig.transport.play();
        };
        if (byPedal)
            rig.pedals(false, true);
        else
            rig.transport.play();
        QVERIFY(rig.player.playing && rig.zustand.spielt);
        rig.player.position = 12345;
        rig.player.take();

        rig.player.loseServer();
        rig.ticks(1);

        QVERIFY(!rig.zustand.spielt);
        QVERIFY(!rig.zustand.playtaste);
        QVERIFY(!rig.playLamp());
        QCOMPARE(rig.form.Label28->text(), "Pause (kein Ton)");
        QCOMPARE(rig.player.position, 12345);
        const QStringList told{QStringLiteral("message: ") +
                               rig.texte.txt_Meldung_Soundserver_verloren};
        QCOMPARE(dialogs.shown, told);

        pressPlay();
        pressPlay();
        QVERIFY(!rig.player.playing && !rig.zustand.spielt);
        QCOMPARE(rig.form.Label28->text(), "Pause (kein Ton)");
        QCOMPARE(dialogs.shown, told);

        rig.player.serverLost = false;
        rig.player.take();
        pressPlay();
        rig.ticks(1);
        QVERIFY(rig.player.playing && rig.zustand.spielt);
        // The status tells the play key's latch, which a pedal does not set.
        QCOMPARE(rig.form.Label28->text(), byPedal ? "Pause" : "Wiedergabe");
        QVERIFY(!rig.player.take().join(u' ').contains(QStringLiteral("Position=")));
        QCOMPARE(rig.player.position, 12345);
        QCOMPARE(dialogs.shown, told);
    }

    // Out of compatible mode nothing tells the position: the displays stay, no end is detected.
    void incompatibleTickLeavesTheDisplays() {
        Rig rig;
        rig.zustand.kompatibel = false;
        rig.zustand.playtaste = true;
        rig.zustand.spielt = true;
        rig.player.position = rig.player.length;
        rig.shown.setStatus(QStringLiteral("Pause"));
        rig.shown.setSecond(QStringLiteral("42"));

        rig.pedals(false, true);

        QCOMPARE(rig.player.take(), none);
        QCOMPARE(rig.form.Label28->text(), "Pause");
        QCOMPARE(rig.form.StaticText1->text(), "42");
        QCOMPARE(rig.form.Label35->text(), "60000");
        QVERIFY(rig.zustand.spielt);
        QVERIFY(!rig.zustand.playtaste); // the pedal change still ended the latch
    }
};

QTEST_MAIN(TransportTest)
#include "test_transport.moc"
