// File admission and the recent list below the windows: what an opening leaves in the run state,
// the display values and the player, through each way in.
#include "control/Transport.h"
#include "files/FileAdmission.h"
#include "files/Markers.h"
#include "files/RecentFileCommands.h"
#include "files/RecentFiles.h"
#include "support/CoreRig.h"
#include "support/FakeDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The file parts wired as the program wires them, on the fake player.
struct Rig : CoreRig {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeShell shell;
    Transport transport{zustand, shown, player, display, rigTexte};
    Markers markers{zustand, shown, player, transport, [] {}};
    RecentFiles recent{zustand, shown};
    FileAdmission admission{zustand, shown,    player, dialogs,
                            shell,   rigTexte, recent, [this] { display.anzeige_auf_0(); }};
    RecentFileCommands commands{zustand,
                                shown,
                                dialogs,
                                shell,
                                rigTexte,
                                admission,
                                [this] { display.anzeige_auf_0(); },
                                [this] { markers.zurMarkierungspringen1Click(); }};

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

} // namespace

class CoreFilesTest : public QObject {
    Q_OBJECT

private slots:
    // An opening puts the player at the file's marker, held to the recording, or at the start;
    // the displays show the same. A playback that ran before is not taken up by the new file.
    void openingPutsThePlayerAtTheMarker_data() {
        QTest::addColumn<bool>("markeladen");
        QTest::addColumn<int>("storedMarker"); // -1: the file is new to the list
        QTest::addColumn<bool>("spielt");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("bar");

        QTest::newRow("marker applied") << true << 75 << false << 75000 << "75" << 75000;
        QTest::newRow("marker applied while playing")
            << true << 75 << true << 75000 << "75" << 75000;
        QTest::newRow("marker not applied") << false << 75 << false << 0 << "000" << 0;
        QTest::newRow("new file") << true << -1 << false << 0 << "0" << 0;
        QTest::newRow("marker beyond the end") << true << 120 << false << 100000 << "100" << 100000;
    }
    void openingPutsThePlayerAtTheMarker() {
        QFETCH(bool, markeladen);
        QFETCH(int, storedMarker);
        QFETCH(bool, spielt);
        QFETCH(int, position);
        QFETCH(QString, second);
        QFETCH(int, bar);
        Rig rig;
        const QString path = rig.file(QStringLiteral("Diktat.mp3"));
        if (storedMarker >= 0) {
            rig.zustand.letzteDateien[0] = path;
            rig.zustand.letzteMarken[0] = storedMarker;
        }
        rig.zustand.markeladen = markeladen;
        rig.zustand.spielt = spielt;
        rig.player.lengthOnOpen = 100000;

        QVERIFY(rig.admission.Datei_pruefen(path));

        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.shown.path(), path);
        QCOMPARE(rig.shown.length(), "100");
        QCOMPARE(rig.shown.marker(), std::max(storedMarker, 0));
        QCOMPARE(rig.shown.second(), second);
        QCOMPARE(rig.shown.bar.maximum(), 100000);
        QCOMPARE(rig.shown.bar.value(), bar);
        QCOMPARE(rig.player.calls.last(), QStringLiteral("Position=%1").arg(position));
        QVERIFY(!rig.player.playing);
        QCOMPARE(rig.zustand.letzteDateien[0], path);
        QVERIFY(rig.dialogs.shown.isEmpty());
    }

    // A file that cannot be played is refused with a message while the open one stays open.
    void refusedFileKeepsTheOpenOne() {
        Rig rig;
        const QString open = rig.file(QStringLiteral("A.wav"));
        QVERIFY(rig.admission.Datei_pruefen(open));
        rig.player.take();

        QVERIFY(!rig.admission.Datei_pruefen(rig.file(QStringLiteral("Notiz.txt"))));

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
            QVERIFY(rig.admission.Datei_pruefen(rig.file(QLatin1String(name))));
        rig.zustand.letzteMarken[1] = 42;

        rig.commands.FileClick(2);

        QCOMPARE(rig.names(), (QStringList{"A.wav", "B.wav", "C.wav", "", ""}));
        QCOMPARE(rig.shown.path(), rig.dir.filePath(QStringLiteral("B.wav")));
        QCOMPARE(rig.shown.marker(), 42);
        QCOMPARE(rig.player.position, 42000);
        QCOMPARE(rig.shown.bar.value(), 42000);
        QCOMPARE(rig.shown.recentItems()[1].path, rig.zustand.letzteDateien[1]);

        for (const char* name : {"D.wav", "E.wav", "F.wav"})
            QVERIFY(rig.admission.Datei_pruefen(rig.file(QLatin1String(name))));
        QCOMPARE(rig.names(), (QStringList{"B.wav", "C.wav", "D.wav", "E.wav", "F.wav"}));
        QCOMPARE(rig.zustand.letzteMarken[0], 42);
        QCOMPARE(rig.shown.marker(), 0);
    }
};

QTEST_GUILESS_MAIN(CoreFilesTest)
#include "test_core_files.moc"
