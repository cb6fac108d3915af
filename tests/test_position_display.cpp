// Position display: the bar's own updates against the user's moves, the reset, the status bar.
#include "control/PositionDisplay.h"
#include "control/Transport.h"
#include "state/Zustand.h"
#include "support/FormRig.h"
#include "ui/StatusPanels.h"
#include "ui_TForm1.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// The main window's real controls around a fake player, with a one-minute file ready; the
// transport seeks on the user's moves of the bar.
struct Rig : FormRig {
    PositionBar& bar = shown.bar;
    Transport transport{zustand, shown, player, display, rigTexte};

    Rig() { fileReady(); }

    // What a drag or a key on the bar does to it.
    void userMovesBarTo(int ms) { form.TrackBar1->setValue(ms); }
};

} // namespace

class PositionDisplayTest : public QObject {
    Q_OBJECT

private slots:
    // The bar notifies exactly the changes of its value, as a slider does.
    void barNotifiesOnlyRealChanges() {
        Rig rig;
        rig.bar.setValue(30000);
        QSignalSpy changes(&rig.bar, &PositionBar::valueChanged);

        rig.bar.setValue(30000);
        QCOMPARE(changes.count(), 0);
        rig.bar.setMaximum(40000);
        QCOMPARE(changes.count(), 0);
        rig.bar.setMaximum(20000);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(rig.bar.value(), 20000);
        rig.bar.setValue(90000);
        QCOMPARE(rig.bar.value(), 20000);
        QCOMPARE(changes.count(), 1);
    }

    void ticksSitAtTheEnds() {
        Rig rig;
        const QSlider& slider = *rig.form.TrackBar1;
        QCOMPARE(slider.tickInterval(), 60000);
        rig.bar.setMaximum(1234);
        QCOMPARE(slider.tickInterval(), 1234);
        rig.bar.setMaximum(0);
        QVERIFY(slider.tickInterval() > 0); // 0 would mean a tick for every step
    }

    void ownUpdateDoesNotSeek() {
        Rig rig;
        rig.player.position = 12345;

        rig.display.anzeigeaktualisieren();

        QCOMPARE(rig.bar.value(), 12345);
        QCOMPARE(rig.form.StaticText1->text(), "12");
        QCOMPARE(rig.form.Label34->text(), "12345");
        QCOMPARE(rig.player.take(), QStringList());

        rig.userMovesBarTo(20000);
        QCOMPARE(rig.player.take(), QStringList{"Position=20000"});
    }

    // The program's update and the user's move are told apart by where they come from, never by
    // what the last update left: an update that leaves the bar where it is swallows no move, a
    // move back to where the bar stood seeks, and so does a remote seek to the bar's own value.
    void everyUserMoveAndRemoteSeekSeeks() {
        Rig rig;
        rig.player.position = 5000;
        rig.bar.setValue(5000);
        rig.player.take();

        rig.display.anzeigeaktualisieren();
        QCOMPARE(rig.player.take(), QStringList());

        rig.userMovesBarTo(8000);
        QCOMPARE(rig.player.take(), QStringList{"Position=8000"});
        rig.player.position = 3000; // the player went on elsewhere; the bar still shows 8000
        rig.transport.seekTo(8000);
        QCOMPARE(rig.player.take(), QStringList{"Position=8000"});
        rig.userMovesBarTo(9000);
        QCOMPARE(rig.player.take(), QStringList{"Position=9000"});
        QCOMPARE(rig.form.StaticText1->text(), "9");
    }

    void updateAfterAJumpIgnoresTheFile() {
        Rig rig;
        rig.zustand.dateibereit = false;
        rig.player.position = 7000;

        rig.display.anzeigeaktualisieren();
        QCOMPARE(rig.bar.value(), 0);

        rig.display.TrackBar_aktualisieren();
        QCOMPARE(rig.bar.value(), 7000);
        QCOMPARE(rig.form.StaticText1->text(), "7");
        QCOMPARE(rig.player.take(), QStringList());
    }

    void userMoveSeeks_data() {
        QTest::addColumn<bool>("spielt");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("while playing") << true << QStringList{"Stop", "Position=42500", "Play"};
        QTest::newRow("while paused") << false << QStringList{"Position=42500"};
    }
    void userMoveSeeks() {
        QFETCH(bool, spielt);
        QFETCH(QStringList, calls);
        Rig rig;
        rig.zustand.spielt = spielt;

        rig.userMovesBarTo(42500);

        QCOMPARE(rig.player.take(), calls);
        QCOMPARE(rig.form.StaticText1->text(), "42");
        QCOMPARE(rig.form.Label34->text(), "42500");
        QCOMPARE(rig.form.Label35->text(), "0"); // written before the seek
        QCOMPARE(rig.zustand.spielt, spielt);
    }

    void userMoveWithoutFileDoesNothing() {
        Rig rig;
        rig.zustand.dateibereit = false;
        rig.shown.setSecond(QStringLiteral("000"));
        rig.userMovesBarTo(1000);
        QCOMPARE(rig.player.take(), QStringList());
        QCOMPARE(rig.form.StaticText1->text(), "000");
    }

    // Out of compatible mode the displays keep what they show; a user move only writes "0".
    void incompatibleModeNeverSeeks() {
        Rig rig;
        rig.zustand.kompatibel = false;
        rig.player.position = 9000;
        rig.shown.setSecond(QStringLiteral("3"));

        rig.display.anzeigeaktualisieren();
        QCOMPARE(rig.bar.value(), 0);
        QCOMPARE(rig.form.StaticText1->text(), "3");

        rig.userMovesBarTo(2000);
        QCOMPARE(rig.form.StaticText1->text(), "0");
        QCOMPARE(rig.player.take(), QStringList());
    }

    // Lowering the maximum pulls a bar above 0 back; the file that is being closed is not sought
    // to 0 for it, nor restarted while it played.
    void resetDisplays_data() {
        QTest::addColumn<int>("barAt");
        QTest::addColumn<bool>("spielt");
        QTest::newRow("bar above 0") << 30000 << false;
        QTest::newRow("bar above 0 while playing") << 30000 << true;
        QTest::newRow("bar at 0") << 0 << false;
    }
    void resetDisplays() {
        QFETCH(int, barAt);
        QFETCH(bool, spielt);

        Rig rig;
        rig.bar.setValue(barAt);
        rig.player.position = barAt;
        rig.player.take();
        rig.zustand.spielt = spielt;
        rig.zustand.playtaste = true;
        rig.zustand.schalterstand = true;
        for (QLabel* label : {rig.form.Label9, rig.form.Label9k, rig.form.Label28, rig.form.Label8,
                              rig.form.Label10})
            label->setText(QStringLiteral("x"));

        rig.display.anzeige_auf_0();

        QCOMPARE(rig.form.StaticText1->text(), "000");
        QCOMPARE(rig.player.take(), (QStringList{"FileName=", "Close"}));
        QCOMPARE(rig.bar.maximum(), 0);
        QCOMPARE(rig.bar.value(), 0);
        QVERIFY(rig.form.Label9->text().isEmpty());
        QVERIFY(rig.form.Label9k->text().isEmpty());
        QVERIFY(rig.form.Label28->text().isEmpty());
        QVERIFY(rig.form.Label10->text().isEmpty());
        QCOMPARE(rig.form.Label8->text(), "0");
        QVERIFY(!rig.zustand.dateibereit);
        QVERIFY(!rig.player.open);
        QCOMPARE(rig.zustand.spielt, spielt);
        QVERIFY(rig.zustand.playtaste);
        QVERIFY(rig.zustand.schalterstand);
    }

    void statusBar_data() {
        QTest::addColumn<int>("ruecksprung");
        QTest::addColumn<QString>("playKey");
        QTest::addColumn<QString>("rewindPanel");
        QTest::addColumn<QString>("playPanel");

        QTest::newRow("start values") << 6 << "F4"
                                      << "  Rewind (3 sek.)  F2"
                                      << "  Play   F4";
        QTest::newRow("odd step") << 5 << "F4"
                                  << "  Rewind (2,5 sek.)  F2"
                                  << "  Play   F4";
        QTest::newRow("smallest step") << 1 << "F4"
                                       << "  Rewind (0,5 sek.)  F2"
                                       << "  Play   F4";
        QTest::newRow("largest step") << 20 << "F4"
                                      << "  Rewind (10 sek.)  F2"
                                      << "  Play   F4";
        QTest::newRow("no key") << 6 << "---"
                                << "  Rewind (3 sek.)  F2"
                                << "  Play   ---";
    }
    void statusBar() {
        QFETCH(int, ruecksprung);
        QFETCH(QString, playKey);
        QFETCH(QString, rewindPanel);
        QFETCH(QString, playPanel);

        Rig rig;
        rig.zustand.Ruecksprung = ruecksprung;
        rig.zustand.HotKeyPlay = playKey;
        rig.display.Statusbar_aktualisieren();

        QCOMPARE(rig.panels.text(0), "  Verweis   F5");
        QCOMPARE(rig.panels.text(1), rewindPanel);
        QCOMPARE(rig.panels.text(2), "  Stop   F3");
        QCOMPARE(rig.panels.text(3), playPanel);
    }

    void barGivesTheFocusAway() {
        Rig rig;
        rig.w.window.show();
        rig.w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.w.window));
        rig.form.TrackBar1->setFocus();

        QTest::keyClick(rig.form.TrackBar1, Qt::Key_Right);

        QCOMPARE(rig.bar.value(), 1);
        QVERIFY(rig.form.Button1->hasFocus());
    }
};

QTEST_MAIN(PositionDisplayTest)
#include "test_position_display.moc"
