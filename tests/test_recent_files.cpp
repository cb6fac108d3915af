// The recent list: tidying, entering, the menu entries, reopening at start-up and deletion.
#include "files/FileAdmission.h"
#include "files/RecentFileCommands.h"
#include "files/RecentFiles.h"
#include "i18n/Texte.h"
#include "state/Zustand.h"
#include "support/FakeDialogs.h"
#include "support/FileParts.h"
#include "support/FormRig.h"
#include "ui_TForm1.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Joins the form rig to fake dialogs and a fake shell. jumps counts how often FileParts calls its
// last argument; menuEntryOpens expects one call only when the marker is applied.
struct Rig : FormRig {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeShell shell;
    Texte texte;
    int jumps = 0;
    // Members are built in declaration order, and files keeps references to the members above it
    // and to those of FormRig, so it must stay declared last.
    FileParts files{zustand, shown, player, dialogs, shell, texte, display, [this] { ++jumps; }};

    // The German texts are loaded so that the dialog messages the tests compare come out in
    // German.
    Rig() { texte.Texte_laden(QStringLiteral("Deutsch")); }

    // The path of a name under the temporary folder; the file exists, with a few bytes, unless
    // the name says "weg".
    QString path(const QString& name) {
        // An empty name stands for a free entry and gives an empty path.
        if (name.isEmpty())
            return {};
        const QString full = dir.filePath(name);
        // Names starting with "weg" are never created, so the code under test finds them missing.
        if (!name.startsWith(QLatin1String("weg"))) {
            QFile f(full);
            // Every call writes the file again, so calling path on a removed name brings that file
            // back.
            f.open(QIODevice::WriteOnly);
            f.write("RIFF");
        }
        return full;
    }

    void setList(const QStringList& names, const QList<int>& marken) {
        // All kLetzteAnzahl slots are filled; value(i) gives an empty name and a marker of 0 past
        // the end of the lists, so short lists end in free entries.
        for (int i = 0; i < Zustand::kLetzteAnzahl; ++i) {
            zustand.letzteDateien[i] = path(names.value(i));
            zustand.letzteMarken[i] = marken.value(i);
        }
    }

    // The list as names under the temporary folder, "" for a free entry.
    QStringList names() const {
        QStringList result;
        for (const QString& p : zustand.letzteDateien)
            result << (p.isEmpty() ? QString() : QFileInfo(p).fileName());
        return result;
    }
    QList<int> marken() const { return {zustand.letzteMarken.begin(), zustand.letzteMarken.end()}; }

    // Opening goes through the admission check, and the test fails if the file is refused.
    void open(const QString& name) { QVERIFY(files.admission.Datei_pruefen(path(name))); }
};

// Pads the expected names with free entries up to the list length.
QStringList fiveNames(QStringList names) {
    while (names.size() < Zustand::kLetzteAnzahl)
        names << QString();
    return names;
}

} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT

private slots:
    // Names starting with "weg" do not exist on disk.
    void Files_ordnen_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<int>>("marken");
        QTest::addColumn<QStringList>("tidied");
        QTest::addColumn<QList<int>>("tidiedMarken");
        QTest::newRow("empty") << QStringList{} << QList<int>{} << QStringList{} << QList<int>{};
        QTest::newRow("full and tidy")
            << QStringList{"A", "B", "C", "D", "E"} << QList<int>{1, 2, 3, 4, 5}
            << QStringList{"A", "B", "C", "D", "E"} << QList<int>{1, 2, 3, 4, 5};
        // A missing entry is dropped together with its marker, and the entries below it move up.
        QTest::newRow("entry 2 missing")
            << QStringList{"A", "weg", "C", "D"} << QList<int>{11, 12, 13, 14}
            << QStringList{"A", "C", "D"} << QList<int>{11, 13, 14};
        QTest::newRow("all missing")
            << QStringList{"weg1", "weg2"} << QList<int>{5, 6} << QStringList{} << QList<int>{};
        // For a repeated name the first occurrence and its marker stay; later copies go.
        QTest::newRow("A, A, B") << QStringList{"A", "A", "B"} << QList<int>{1, 2, 3}
                                 << QStringList{"A", "B"} << QList<int>{1, 3};
        QTest::newRow("later repeats")
            << QStringList{"A", "B", "A", "B", "C"} << QList<int>{1, 2, 3, 4, 5}
            << QStringList{"A", "B", "C"} << QList<int>{1, 2, 5};
        // Free entries are dropped even when they carry a nonzero marker.
        QTest::newRow("gaps, free entries with markers")
            << QStringList{"", "A", "", "", "B"} << QList<int>{9, 1, 8, 7, 2}
            << QStringList{"A", "B"} << QList<int>{1, 2};
        // Names that differ only in case count as two files.
        QTest::newRow("case differs") << QStringList{"Brief.wav", "brief.wav"} << QList<int>{1, 2}
                                      << QStringList{"Brief.wav", "brief.wav"} << QList<int>{1, 2};
        // An ampersand must survive tidying and show literally in the menu.
        QTest::newRow("ampersand in the name") << QStringList{"Tom & Jerry.wav"} << QList<int>{4}
                                               << QStringList{"Tom & Jerry.wav"} << QList<int>{4};
    }
    void Files_ordnen() {
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, marken);
        QFETCH(QStringList, tidied);
        QFETCH(QList<int>, tidiedMarken);
        Rig rig;
        rig.setList(entries, marken);

        rig.files.recent.Files_ordnen();

        QCOMPARE(rig.names(), fiveNames(tidied));
        // The slots freed by tidying are expected to hold a marker of 0.
        while (tidiedMarken.size() < Zustand::kLetzteAnzahl)
            tidiedMarken << 0;
        QCOMPARE(rig.marken(), tidiedMarken);
        const auto items = rig.recentItems();
        for (int i = 0; i < Zustand::kLetzteAnzahl; ++i) {
            const QString& path = rig.zustand.letzteDateien[i];
            // A menu item is shown only for a filled entry.
            QCOMPARE(items[i]->isVisible(), !path.isEmpty());
            if (!path.isEmpty())
                QCOMPARE(items[i]->text(), QString(path).replace("&", "&&"));
        }
    }

    // With all five slots full, a sixth file drops the first entry, the markers move up with their
    // names, and the new file goes last with marker 0.
    void sixthFileDropsTheOldest() {
        Rig rig;
        for (const char* name : {"A.wav", "B.wav", "C.wav", "D.wav", "E.wav"})
            rig.open(name);
        rig.zustand.letzteMarken = {1, 2, 3, 4, 5};

        rig.open("F.wav");

        QCOMPARE(rig.names(), QStringList({"B.wav", "C.wav", "D.wav", "E.wav", "F.wav"}));
        QCOMPARE(rig.marken(), QList<int>({2, 3, 4, 5, 0}));
        // File051 and Label10 are expected to show the newest path and its marker.
        QCOMPARE(rig.form.File051->text(), rig.path("F.wav"));
        QCOMPARE(rig.form.Label10->text(), QStringLiteral("0"));
    }

    // Opening a file already in the list keeps its slot and marker, and Label10 shows that marker,
    // 42.
    void reopeningAListedFileKeepsItsPlace() {
        Rig rig;
        for (const char* name : {"A.wav", "B.wav", "C.wav"})
            rig.open(name);
        rig.zustand.letzteMarken[1] = 42;

        rig.open("B.wav");

        QCOMPARE(rig.names(), fiveNames({"A.wav", "B.wav", "C.wav"}));
        QCOMPARE(rig.marken(), QList<int>({0, 42, 0, 0, 0}));
        QCOMPARE(rig.form.Label10->text(), QStringLiteral("42"));
    }

    // Tidying while D is opened drops the removed B with its marker 2, C moves up with 3, and D
    // takes the next free slot with 0.
    void vanishedEntryMovesUpWithItsMarker() {
        Rig rig;
        for (const char* name : {"A.wav", "B.wav", "C.wav"})
            rig.open(name);
        rig.zustand.letzteMarken = {1, 2, 3, 0, 0};
        QFile::remove(rig.dir.filePath("B.wav"));

        rig.open("D.wav");

        QCOMPARE(rig.names(), fiveNames({"A.wav", "C.wav", "D.wav"}));
        QCOMPARE(rig.marken(), QList<int>({1, 3, 0, 0, 0}));
    }

    // Entry 3 is clicked while entry 2 has vanished: the tidy moves it up during the opening.
    void menuEntryOpens_data() {
        QTest::addColumn<bool>("markeladen");
        QTest::addColumn<bool>("vanished");
        QTest::addColumn<int>("jumps");
        QTest::newRow("marker applied") << true << false << 1;
        QTest::newRow("marker not applied") << false << false << 0;
        QTest::newRow("file vanished") << true << true << 0;
    }
    void menuEntryOpens() {
        QFETCH(bool, markeladen);
        QFETCH(bool, vanished);
        QFETCH(int, jumps);
        Rig rig;
        // weg.wav is never created, so entry 2 is missing; FileClick(3) uses one-based numbers and
        // means C.wav, index 2.
        rig.setList({"A.wav", "weg.wav", "C.wav"}, {1, 2, 3});
        rig.zustand.markeladen = markeladen;
        const QString clicked = rig.zustand.letzteDateien[2];
        // In the vanished row the clicked file goes as well, so the open must fail.
        if (vanished)
            QFile::remove(clicked);

        rig.files.commands.FileClick(3);

        QCOMPARE(rig.jumps, jumps);
        // A vanished file leaves the list untidied and Label9 empty; otherwise tidying moves C up
        // to slot 2 and Label10 shows its marker, 3.
        QCOMPARE(rig.zustand.dateibereit, !vanished);
        QCOMPARE(rig.form.Label9->text(), vanished ? QString() : clicked);
        if (vanished) {
            QCOMPARE(rig.dialogs.shown,
                     QStringList("error: \"" + clicked + "\"\n\n wurde verschoben oder gelöscht."));
            QCOMPARE(rig.names(), fiveNames({"A.wav", "weg.wav", "C.wav"}));
        } else {
            QCOMPARE(rig.names(), fiveNames({"A.wav", "C.wav"}));
            QCOMPARE(rig.form.Label10->text(), QStringLiteral("3"));
        }
    }

    // Marker 75 within a length of 100000 puts the track bar and the player at 75 × 1000 = 75000.
    void reopensTheLastFileAtItsMarker() {
        Rig rig;
        rig.setList({"A.wav", "B.wav"}, {0, 75});
        rig.zustand.aktuellesFile = rig.zustand.letzteDateien[1];
        rig.player.lengthOnOpen = 100000;

        rig.files.commands.letzte_Datei_laden();

        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.form.Label9->text(), rig.zustand.aktuellesFile);
        QCOMPARE(rig.form.Label10->text(), QStringLiteral("75"));
        QCOMPARE(rig.form.StaticText1->text(), QStringLiteral("75"));
        QCOMPARE(rig.form.TrackBar1->value(), 75000);
        QCOMPARE(rig.player.Position(), qint64(75000));
        QCOMPARE(rig.form.Edit1->text(), rig.zustand.aktuellesFile);
        QCOMPARE(rig.form.Edit2->text(), QStringLiteral("75"));
    }

    // A file the player refuses gives exactly one dialog and clears the open-file state;
    // StaticText1 goes back to "000".
    void lastFileThatCannotBeOpened() {
        Rig rig;
        rig.setList({"A.wav", "kaputt.wav"}, {0, 75});
        rig.zustand.aktuellesFile = rig.zustand.letzteDateien[1];
        rig.player.failOpen = true;

        rig.files.commands.letzte_Datei_laden();

        QCOMPARE(rig.dialogs.shown.size(), 1);
        QVERIFY(!rig.zustand.dateibereit);
        QVERIFY(!rig.player.isOpen());
        QVERIFY(rig.zustand.aktuellesFile.isEmpty());
        QVERIFY(rig.form.Label9->text().isEmpty());
        QCOMPARE(rig.form.StaticText1->text(), QStringLiteral("000"));
    }

    void deletion_data() {
        QTest::addColumn<bool>("answerOk");
        QTest::addColumn<bool>("trashWorks");
        QTest::addColumn<bool>("trashed");
        QTest::addColumn<bool>("failureShown");
        QTest::newRow("OK") << true << true << true << false;
        QTest::newRow("Cancel") << false << true << false << false;
        // A refusing trash is still asked to take the file, so trashed holds the path, the file
        // ends closed, and a second dialog reports the failure.
        QTest::newRow("trash refuses") << true << false << true << true;
    }
    void deletion() {
        QFETCH(bool, answerOk);
        QFETCH(bool, trashWorks);
        QFETCH(bool, trashed);
        QFETCH(bool, failureShown);
        Rig rig;
        rig.open("Diktat.wav");
        const QString path = rig.path("Diktat.wav");
        rig.dialogs.answerOk = answerOk;
        rig.shell.trashWorks = trashWorks;

        rig.files.commands.lschen1Click();

        // Whatever the outcome, the first dialog is the confirmation naming the full path.
        QCOMPARE(rig.dialogs.shown.value(0),
                 "confirm: Soll \"" + path + "\" in den Papierkorb gelöscht werden?");
        QCOMPARE(rig.dialogs.shown.size(), failureShown ? 2 : 1);
        if (failureShown)
            QVERIFY(rig.dialogs.shown.last().startsWith("error: \"" + path + "\"\n\n"));
        QCOMPARE(rig.shell.trashed, trashed ? QStringList(path) : QStringList());
        QCOMPARE(rig.zustand.dateibereit, !trashed);
        QCOMPARE(rig.player.isOpen(), !trashed);
        QCOMPARE(rig.form.Label9->text(), trashed ? QString() : path);
        // The list forgets the file at its next tidy, not now.
        QCOMPARE(rig.zustand.letzteDateien[0], path);
    }

    // With no file open, deleting neither asks nor trashes anything.
    void deletionAsksNothingWithoutAFile() {
        Rig rig;
        rig.files.commands.lschen1Click();
        QVERIFY(rig.dialogs.shown.isEmpty());
        QVERIFY(rig.shell.trashed.isEmpty());
    }
};

QTEST_MAIN(TestRecentFiles)
#include "test_recent_files.moc"
