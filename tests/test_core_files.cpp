// File admission and the recent list below the windows: what an opening leaves in the run state,
// the display values and the player, through each way in.
#include "control/Transport.h"
#include "files/FileAdmission.h"
#include "files/Markers.h"
#include "files/RecentFileCommands.h"
#include "files/RecentFiles.h"
#include "support/CoreRig.h"
#include "support/FakeDialogs.h"
#include "support/FileParts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// The file parts wired as the program wires them, on the fake player.
struct Rig : CoreRig {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeShell shell;
    Transport transport{zustand, shown, player, display, rigTexte};
    Markers markers{zustand, shown, player, transport, [] {}};
    FileParts files{zustand, shown,    player,  dialogs,
                    shell,   rigTexte, display, [this] { markers.zurMarkierungspringen1Click(); }};

    // A file of a few bytes under the temporary folder.
    QString file(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("RIFF");
        return path;
    }
    QStringList names() const {
        QStringList result;
        for (const QString& p : zustand.letzteDateien)
            result << (p.isEmpty() ? QString() : QFileInfo(p).fileName());
        return result;
    }
};

const QStringList none;

// An opening: the run state before it, and where the player and the displays stand after it.
struct Opening {
    bool markeladen = true;
    int storedMarker = -1; // -1: the file is new to the list
    bool spielt = false;
    int at = 0; // the player's position and the bar's value, in ms
    QString second;
};

} // namespace

Q_DECLARE_METATYPE(Opening)

class CoreFilesTest : public QObject {
    Q_OBJECT

private slots:
    // An opening puts the player at the file's marker, held to the recording, or at the start;
    // the displays show the same. A playback that ran before is not taken up by the new file.
    void openingPutsThePlayerAtTheMarker_data() {
        QTest::addColumn<Opening>("opening");
        QTest::newRow("marker applied") << Opening{true, 75, false, 75000, "75"};
        QTest::newRow("marker applied while playing") << Opening{true, 75, true, 75000, "75"};
        QTest::newRow("marker not applied") << Opening{false, 75, false, 0, "000"};
        QTest::newRow("new file") << Opening{true, -1, false, 0, "0"};
        QTest::newRow("marker beyond the end") << Opening{true, 120, false, 100000, "100"};
    }
    void openingPutsThePlayerAtTheMarker() {
        QFETCH(Opening, opening);
        Rig rig;
        rig.player.lengthOnOpen = 100000;
        const QString path = rig.file(QStringLiteral("Diktat.mp3"));
        rig.zustand.letzteDateien[0] = opening.storedMarker < 0 ? QString() : path;
        rig.zustand.letzteMarken[0] = std::max(opening.storedMarker, 0);
        rig.zustand.markeladen = opening.markeladen;
        rig.zustand.spielt = opening.spielt;

        QVERIFY(rig.files.admission.Datei_pruefen(path));

        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.shown.path(), path);
        QCOMPARE(rig.shown.length(), "100");
        QCOMPARE(rig.shown.marker(), std::max(opening.storedMarker, 0));
        QCOMPARE(rig.shown.second(), opening.second);
        QCOMPARE(rig.shown.bar.maximum(), 100000);
        QCOMPARE(rig.shown.bar.value(), opening.at);
        QCOMPARE(rig.player.calls.last(), QStringLiteral("Position=%1").arg(opening.at));
        QVERIFY(!rig.player.playing);
        QCOMPARE(rig.zustand.letzteDateien[0], path);
        QVERIFY(rig.dialogs.shown.isEmpty());
    }

    // A file that cannot be played is refused with a message while the open one stays open.
    void refusedFileKeepsTheOpenOne() {
        Rig rig;
        const QString open = rig.file(QStringLiteral("A.wav"));
        QVERIFY(rig.files.admission.Datei_pruefen(open));
        rig.player.take();

        QVERIFY(!rig.files.admission.Datei_pruefen(rig.file(QStringLiteral("Notiz.txt"))));

        QCOMPARE(rig.dialogs.shown.size(), 1);
        QCOMPARE(rig.player.take(), none);
        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.shown.path(), open);
        QCOMPARE(rig.names().first(), QStringLiteral("A.wav"));
    }

    // The list keeps each file's place and marker; a menu entry reopens its file at the marker
    // through the jump, and a sixth file drops the oldest.
    void recentListAcrossOpenings() {
        Rig rig;
        for (const char* name : {"A.wav", "B.wav", "C.wav"})
            QVERIFY(rig.files.admission.Datei_pruefen(rig.file(QLatin1String(name))));
        rig.zustand.letzteMarken[1] = 42;

        rig.files.commands.FileClick(2);

        QCOMPARE(rig.names(), (QStringList{"A.wav", "B.wav", "C.wav", "", ""}));
        QCOMPARE(rig.shown.path(), rig.dir.filePath(QStringLiteral("B.wav")));
        QCOMPARE(rig.shown.marker(), 42);
        QCOMPARE(rig.player.position, 42000);
        QCOMPARE(rig.shown.bar.value(), 42000);
        QCOMPARE(rig.shown.recentItems()[1].path, rig.zustand.letzteDateien[1]);

        for (const char* name : {"D.wav", "E.wav", "F.wav"})
            QVERIFY(rig.files.admission.Datei_pruefen(rig.file(QLatin1String(name))));
        QCOMPARE(rig.names(), (QStringList{"B.wav", "C.wav", "D.wav", "E.wav", "F.wav"}));
        QCOMPARE(rig.zustand.letzteMarken[0], 42);
        QCOMPARE(rig.shown.marker(), 0);
    }
};

QTEST_GUILESS_MAIN(CoreFilesTest)
#include "test_core_files.moc"
