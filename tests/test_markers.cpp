// The marker commands: seconds stored from the player, applied as milliseconds, saved at once.
#include "control/PositionDisplay.h"
#include "control/Transport.h"
#include "files/Markers.h"
#include "state/Zustand.h"
#include "support/FormRig.h"
#include "ui/StatusPanels.h"
#include "ui_TForm1.h"

#include <QMainWindow>
#include <QTest>

namespace {

// Rig ties a Transport and Markers to the same state, player and display; the save callback only
// counts its calls, so each test can check how often a command saved.
struct Rig : FormRig {
    Zustand& z = zustand;
    int saves = 0;
    Transport transport{zustand, shown, player, display, rigTexte};
    Markers markersObject{zustand, shown, player, transport, [this] { ++saves; }};
    Markers* markers = &markersObject;

    Rig() {
        // Recent files and their markers are parallel lists: b.mp3 at index 1 pairs with marker
        // 30, which is why setting on b.mp3 writes letzteMarken[1].
        z.letzteDateien = {"/d/a.mp3", "/d/b.mp3", "", "", ""};
        z.letzteMarken = {12, 30, 0, 0, 0};
    }
    void openFile(const QString& path) {
        // A length long enough that both stored markers, 12 s and 30 s, lie inside the opened
        // file.
        player.lengthOnOpen = 600000;
        fileReady(path);
    }
};

} // namespace

class MarkersTest : public QObject {
    Q_OBJECT

private slots:
    void setStoresWholeSecondsAndSaves_data() {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<int>("marker");
        // 75900 ms is cut down to 75 s, not rounded up to 76.
        QTest::newRow("75.9 s") << qint64(75900) << 75;
        // 999 ms is cut down to 0, the same value a cleared marker holds.
        QTest::newRow("first second reads as no marker") << qint64(999) << 0;
    }
    void setStoresWholeSecondsAndSaves() {
        QFETCH(qint64, positionMs);
        QFETCH(int, marker);
        Rig rig;
        rig.openFile("/d/b.mp3");
        rig.player.position = positionMs;
        // The label then shows this displayed second, 74, while the stored marker comes from the
        // player's own position, 75.
        rig.shown.setSecond(QStringLiteral("74")); // the display as the last tick left it
        rig.markers->Markierungsetzen1Click();
        QCOMPARE(rig.z.letzteMarken[1], marker);
        QCOMPARE(rig.z.letzteMarken[0], 12);
        QCOMPARE(rig.form.Label10->text(), QStringLiteral("74"));
        QCOMPARE(rig.saves, 1);
    }

    void jumpMovesThePlayerAndTheDisplays() {
        Rig rig;
        rig.openFile("/d/b.mp3");
        // Taking the calls here drops those made while opening, so only the jump's calls are
        // compared.
        rig.player.take();
        rig.markers->zurMarkierungspringen1Click();
        // The stored 30 s reaches the player as 30000 ms.
        QCOMPARE(rig.player.take(), QStringList{"Position=30000"});
        QCOMPARE(rig.form.StaticText1->text(), QStringLiteral("30"));
        QCOMPARE(rig.form.Label10->text(), QStringLiteral("30"));
        QCOMPARE(rig.form.TrackBar1->value(), 30000);
        QCOMPARE(rig.saves, 0); // a jump writes nothing
    }

    void clearShowsZeroAndSaves() {
        Rig rig;
        rig.openFile("/d/a.mp3");
        rig.markers->Markierunglschen1Click();
        QCOMPARE(rig.z.letzteMarken[0], 0);
        QCOMPARE(rig.z.letzteMarken[1], 30);
        QCOMPARE(rig.form.Label10->text(), QStringLiteral("0"));
        QCOMPARE(rig.saves, 1);
    }

    void withoutCompatibilityTheMarkerStaysButTheSaveRuns() {
        Rig rig;
        rig.openFile("/d/a.mp3");
        // With kompatibel off, setting keeps the old marker yet still saves once, and jumping
        // sends the player nothing.
        rig.z.kompatibel = false;
        rig.player.position = 50000;
        rig.markers->Markierungsetzen1Click();
        QCOMPARE(rig.z.letzteMarken[0], 12);
        QCOMPARE(rig.saves, 1);
        rig.player.take();
        rig.markers->zurMarkierungspringen1Click();
        QVERIFY(rig.player.take().isEmpty());
    }

    // With no file open the empty path would match the free entries: nothing happens at all.
    void withNoFileOpenNothingChanges() {
        Rig rig;
        // Copied before the commands, so any write to the marker list would show in the
        // comparison.
        const auto before = rig.z.letzteMarken;
        rig.markers->Markierungsetzen1Click();
        rig.markers->zurMarkierungspringen1Click();
        rig.markers->Markierunglschen1Click();
        QCOMPARE(rig.z.letzteMarken, before);
        QCOMPARE(rig.saves, 0);
        QVERIFY(rig.player.calls.isEmpty());
        // Choosing a channel with no file open stores nothing and saves nothing.
        rig.markers->setKanal(audio::ClarityChannel::Left);
        QVERIFY(rig.z.kanaele.isEmpty());
        QCOMPARE(rig.markers->kanal(), std::nullopt);
        QCOMPARE(rig.saves, 0);
    }

    // Each file keeps the channel chosen for it, saved at once; a file without one has none.
    void channelIsKeptForEachFile() {
        Rig rig;
        rig.openFile("/d/a.mp3");
        QCOMPARE(rig.markers->kanal(), std::nullopt);
        rig.markers->setKanal(audio::ClarityChannel::Right);
        QCOMPARE(rig.saves, 1);
        // Reopening a file must bring back the channel stored for it, so switching between the two
        // files checks that each keeps its own.
        rig.openFile("/d/b.mp3");
        QCOMPARE(rig.markers->kanal(), std::nullopt);
        rig.markers->setKanal(audio::ClarityChannel::Both);
        rig.openFile("/d/a.mp3");
        QCOMPARE(rig.markers->kanal(), audio::ClarityChannel::Right);
        rig.openFile("/d/b.mp3");
        QCOMPARE(rig.markers->kanal(), audio::ClarityChannel::Both);
    }
};

QTEST_MAIN(MarkersTest)
#include "test_markers.moc"
