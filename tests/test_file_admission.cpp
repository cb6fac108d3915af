// File admission: the checks, both player modes, messages, markers, the ways in and the File menu.
#include "files/FileAdmission.h"
#include "files/RecentFiles.h"
#include "i18n/Texte.h"
#include "state/Zustand.h"
#include "support/FakeDialogs.h"
#include "support/FormRig.h"
#include "ui/MinimizeName.h"
#include "ui_TForm1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/fsuid.h>

namespace {

// Remembers the output volume at the moment a file is opened.
class VolumeWatchingPlayer : public FakePlayer {
public:
    // A snapshot of `outputVolume` taken before FakePlayer::Open runs. generalEngineOpensAnyFile
    // expects 0/0 here while the volume afterwards is back to 1000/2000.
    audio::OutputVolume volumeAtOpen;
    void Open() override {
        volumeAtOpen = outputVolume;
        FakePlayer::Open();
    }
};

// Runs a piece of code while a message box is up, as the event loop would.
class BoxDialogs : public FakeDialogs {
public:
    // Code to run once, inside the next error or yes/no box, standing in for what the event loop
    // could do while the box is up.
    std::function<void()> whileShown;
    // The text is recorded first, so the box counts as shown before `whileShown` acts.
    void showError(const QString& text) override {
        FakeDialogs::showError(text);
        runWhileShown();
    }
    bool askErrorYesNo(const QString& text) override {
        // The answer is taken from the base fake before the callback runs, and returned unchanged
        // afterwards.
        const bool yes = FakeDialogs::askErrorYesNo(text);
        runWhileShown();
        return yes;
    }

private:
    void runWhileShown() {
        // std::exchange empties `whileShown` before calling it. A box raised by the callback
        // itself, for example by a nested admission that fails, therefore does not run the
        // callback again.
        if (auto run = std::exchange(whileShown, nullptr))
            run();
    }
};

// `recent` is declared before `admission` because admission takes it. The last argument lets
// admission reset the display through `display.anzeige_auf_0`.
struct Rig : FormRigOf<VolumeWatchingPlayer> {
    QTemporaryDir dir;
    BoxDialogs dialogs;
    FakeShell shell;
    Texte texte;
    RecentFiles recent{zustand, shown};
    FileAdmission admission{zustand, shown, player, dialogs,
                            shell,   texte, recent, [this] { display.anzeige_auf_0(); }};

    // German texts are loaded so the literal messages below compare equal.
    Rig() { texte.Texte_laden(QStringLiteral("Deutsch")); }

    // Creates the file (and its folders) under the temporary folder, with a few bytes in it.
    QString file(const QString& name, const QByteArray& content = "RIFF") {
        // mkpath creates the subfolders a name such as "Ordner.wav/Brief" needs.
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        // The QFile closes when it goes out of scope, so the bytes are on disk before the path is
        // returned. With the default content the file holds four bytes; `{}` gives an empty file.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    // A file with what keeps it from being played: "kind", "empty", "unreadable" or "no sound".
    QString faultyFile(const QString& fault) {
        // Open to everyone, so that an ordinary user sees what lies inside.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther);
        // "kind" gives an extension admission does not accept.
        if (fault == QLatin1String("kind"))
            return file(QStringLiteral("Notiz.txt"));
        if (fault == QLatin1String("empty"))
            return file(QStringLiteral("leer.mp3"), {});
        // "no sound" gives an ordinary file, but makes the player's probe fail.
        if (fault == QLatin1String("no sound")) {
            player.failProbe = true;
            return file(QStringLiteral("kaputt.mp3"));
        }
        // Any other fault, meaning "unreadable", gives a file with every permission removed. Only
        // under ActingAsNobody does this also stop a test run as root from reading it.
        const QString path = file(QStringLiteral("gesperrt.mp3"));
        QFile::setPermissions(path, {});
        return path;
    }

    // Opens a file and forgets what the player and the dialogs saw on the way.
    QString opened(const QString& name) {
        const QString path = file(name);
        // Datei_pruefen is the command-line way in; its result is ignored here.
        admission.Datei_pruefen(path);
        player.take();
        dialogs.shown.clear();
        return path;
    }

    // The recent list is copied into a QStringList, so whole lists can be compared in one
    // QCOMPARE.
    QStringList list() const {
        return {zustand.letzteDateien.begin(), zustand.letzteDateien.end()};
    }
};

// Builds the expected text of an error box. For example, error("/t/a.wav", "x") gives `error:
// "/t/a.wav"`, then an empty line, then `x`.
QString error(const QString& path, const QString& text) {
    return QStringLiteral("error: \"") + path + QStringLiteral("\"\n\n") + text;
}

const QString kVerschoben = QStringLiteral(" wurde verschoben oder gelöscht.");
const QString kKeineSounddatei =
    QStringLiteral("- ist keine unterstützte Sounddatei oder die Datei ist defekt.");
const QString kDateiartNichtAbspielbar = QStringLiteral(
    "- Dateien dieser Art spielt Horchwerk nicht ab. Die geöffnete Datei bleibt geöffnet.");
// Every admitted family by name, then its patterns, then every file.
const QString kAudioFilter = QStringLiteral(
    "akzeptierte Audiodateien (wav, mp3, wma, m4a, aac, mp4, mov, 3gp, opus, ogg, oga, webm, flac, "
    "amr, aif, aiff, aifc, mp2)|*.wav; *.mp3; *.wma; *.m4a; *.aac; *.mp4; *.mov; *.3gp; *.opus; "
    "*.ogg; *.oga; *.webm; *.flac; *.amr; *.aif; *.aiff; *.aifc; *.mp2|alle Dateien (*.*)|*.*");

// Looks at files as an ordinary user does while it lives, also when the tests run as root, who may
// read a file without permissions.
class ActingAsNobody {
public:
    // Members initialise in declaration order, so setfsgid runs before setfsuid. Each call returns
    // the previous id, which the destructor restores in reverse order.
    ActingAsNobody() : previousGroup_(setfsgid(kNobody)), previous_(setfsuid(kNobody)) {}
    ~ActingAsNobody() {
        setfsuid(previous_);
        setfsgid(previousGroup_);
    }
    // Copying is disabled, so the previous ids are restored exactly once.
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    // Hold the ids returned by setfsgid and setfsuid, which the destructor hands back.
    int previousGroup_;
    int previous_;
};

} // namespace

class TestFileAdmission : public QObject {
    Q_OBJECT

private slots:
    // Opening first closes whatever was open (an empty FileName, then Close), then opens the new
    // path. Play and Stop follow, then a seek to 0.
    void opensAndShowsAFile() {
        Rig rig;
        rig.opened(QStringLiteral("vorher.wav"));
        rig.zustand.aktuellesFile = QStringLiteral("/zuletzt/bearbeitet.wav");
        // A length of 61500 is shown as 61 in Label8, the integer part of 61500/1000, and becomes
        // TrackBar1's maximum.
        rig.player.lengthOnOpen = 61500;
        const QString path = rig.file(QStringLiteral("Brief.wav"));

        QVERIFY(rig.admission.Datei_pruefen(path));

        QCOMPARE(rig.player.take(), QStringList({"FileName=", "Close", "FileName=" + path, "Open",
                                                 "Play", "Stop", "Position=0"}));
        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.form.Label9->text(), path);
        const QString shortName = rig.form.Label9k->text();
        QVERIFY(shortName.endsWith(QStringLiteral("/Brief.wav")));
        // The short name either fits 325 pixels or has already dropped every folder.
        QVERIFY(shortName == QStringLiteral(".../Brief.wav") ||
                rig.form.Label9k->fontMetrics().horizontalAdvance(shortName) <= 325);
        QCOMPARE(rig.form.Label8->text(), QStringLiteral("61"));
        QCOMPARE(rig.form.TrackBar1->maximum(), 61500);
        // The new file takes the slot after the earlier one in the recent list.
        QCOMPARE(rig.list().mid(0, 2), QStringList({rig.dir.filePath("vorher.wav"), path}));
        QCOMPARE(rig.form.Label10->text(), QStringLiteral("0"));
        // Admission leaves `aktuellesFile` alone, and Edit1 mirrors it.
        QCOMPARE(rig.form.Edit1->text(), rig.zustand.aktuellesFile);
        QCOMPARE(rig.zustand.aktuellesFile, QStringLiteral("/zuletzt/bearbeitet.wav"));
        QVERIFY(rig.dialogs.shown.isEmpty());
    }

    // With compatibility on, only the last extension decides, in any case: ".wav.txt" is refused,
    // and so is a dot that appears only in a folder name. With compatibility off the ".ogg" row
    // opens too.
    void extensionRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kompatibel");
        QTest::addColumn<bool>("opens");
        QTest::newRow("upper-case WAV") << "Brief.WAV" << true << true;
        QTest::newRow("mp3") << "Brief.mp3" << true << true;
        QTest::newRow("mixed-case wma") << "Brief.WmA" << true << true;
        QTest::newRow("ogg") << "Brief.ogg" << true << true;
        QTest::newRow("m4a") << "Brief.M4A" << true << true;
        QTest::newRow("midi") << "Brief.mid" << true << false;
        QTest::newRow("no extension") << "Brief" << true << false;
        QTest::newRow("audio name, other extension") << "Brief.wav.txt" << true << false;
        QTest::newRow("dot only in the folder") << "Ordner.wav/Brief" << true << false;
        QTest::newRow("ogg, compatibility off") << "Brief.ogg" << false << true;
    }
    void extensionRule() {
        QFETCH(QString, name);
        QFETCH(bool, kompatibel);
        QFETCH(bool, opens);
        Rig rig;
        // A file is already open, so a refusal can be seen to keep it.
        const QString before = rig.opened(QStringLiteral("vorher.wav"));
        rig.zustand.kompatibel = kompatibel;
        rig.zustand.aktuellesFile = before;
        const QString path = rig.file(name);

        QCOMPARE(rig.admission.Datei_pruefen(path), opens);

        // A refused kind leaves the open file open and shown, and says why.
        QCOMPARE(rig.dialogs.shown,
                 opens ? QStringList() : QStringList(error(path, kDateiartNichtAbspielbar)));
        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.form.Label9->text(), opens ? path : before);
        QCOMPARE(rig.list().contains(path), opens);
        // No player calls at all means the open file was not even closed.
        QCOMPARE(rig.player.calls.isEmpty(), !opens);
        QCOMPARE(rig.zustand.aktuellesFile, before);
    }

    // Every way in reaches the same refusal before anything is closed: the open file keeps
    // sounding where it was, and the message says what is wrong with the new one.
    void refusedFileOnEveryWayIn_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        const QList<std::pair<const char*, QString>> faults = {
            {"kind", kDateiartNichtAbspielbar},
            {"empty", QStringLiteral("- ist leer (0 Byte) und enthält keinen Ton.")},
            {"unreadable", QStringLiteral("- kann nicht gelesen werden: Die Leseberechtigung "
                                          "fehlt, oder es ist keine gewöhnliche Datei.")},
            {"no sound", kKeineSounddatei}};
        for (const char* way : {"drop", "command line", "dialog", "recent"})
            for (const auto& [fault, message] : faults)
                QTest::addRow("%s, %s", way, fault) << way << fault << message;
    }
    void refusedFileOnEveryWayIn() {
        QFETCH(QString, way);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        Rig rig;
        const QString before = rig.opened(QStringLiteral("vorher.wav"));
        // The open file is playing at 12345, so the test can check that a refusal neither stops
        // nor moves it.
        rig.player.Play();
        rig.player.position = 12345;
        rig.player.take();
        const QStringList listBefore = rig.list();
        const QString path = rig.faultyFile(fault);
        // Created after the faulty file, so the file is made as the test user and only admission's
        // checks run as kNobody.
        const ActingAsNobody nobody;

        if (way == QLatin1String("drop")) {
            rig.admission.dateienAbgelegt({path});
        } else if (way == QLatin1String("command line")) {
            rig.admission.Datei_pruefen(path);
        } else if (way == QLatin1String("dialog")) {
            rig.dialogs.fileToOpen = path;
            rig.admission.Datei_laden();
        } else {
            // The recent way writes the faulty path into slot 1 and passes that list entry itself.
            // Because the test changed the list, the list comparison below skips this way.
            rig.zustand.letzteDateien[1] = path;
            rig.admission.Datei_pruefen(rig.zustand.letzteDateien[1]);
        }

        QCOMPARE(rig.dialogs.shown, QStringList(error(path, message)));
        QVERIFY(rig.player.calls.isEmpty());
        QVERIFY(rig.player.playing);
        // The position is still 12345: nothing seeked the player during the refusal.
        QCOMPARE(rig.player.Position(), qint64(12345));
        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.form.Label9->text(), before);
        if (way != QLatin1String("recent"))
            QCOMPARE(rig.list(), listBefore);
    }

    // A file that can be played only up to a point opens, and the user is told the second.
    void partlyPlayableFileSaysWhereItStops_data() {
        QTest::addColumn<bool>("kompatibel");
        QTest::addColumn<qint64>("usableEnd");
        QTest::newRow("plays to its end") << true << qint64(-1);
        QTest::newRow("joined, compatible") << true << qint64(90521);
        QTest::newRow("joined, general engine") << false << qint64(90521);
        QTest::newRow("stops at once") << true << qint64(0);
    }
    void partlyPlayableFileSaysWhereItStops() {
        QFETCH(bool, kompatibel);
        QFETCH(qint64, usableEnd);
        Rig rig;
        rig.zustand.kompatibel = kompatibel;
        rig.player.usableEnd = usableEnd;
        rig.player.lengthOnOpen = 180000;
        const QString path = rig.file(QStringLiteral("verbunden.mp3"));

        QVERIFY(rig.admission.Datei_pruefen(path));

        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.form.Label9->text(), path);
        // The message quotes the path, then gives the second from which the file cannot be read.
        const QString told = QStringLiteral("message: \"") + path +
                             QStringLiteral("\"\n\nDie Datei ist ab Sekunde ") +
                             QString::number(usableEnd / 1000) +
                             QStringLiteral(" nicht lesbar; sie wird nur bis dorthin abgespielt.");
        QCOMPARE(rig.dialogs.shown, usableEnd < 0 ? QStringList() : QStringList(told));
        // The tick asks again: said once per file.
        rig.admission.nutzbaresEndePruefen();
        QCOMPARE(rig.dialogs.shown.size(), usableEnd < 0 ? 0 : 1);
    }

    // Damage the decoder meets only while playing is told on the tick, once, for the open file.
    void usableEndFoundLaterIsToldOnce() {
        Rig rig;
        const QString path = rig.opened(QStringLiteral("sprung.wma"));
        // Before the player reports a usable end, the check says nothing.
        rig.admission.nutzbaresEndePruefen();
        QVERIFY(rig.dialogs.shown.isEmpty());

        rig.player.usableEnd = 500;
        // The end is found while playing: two checks, one message, with 500 told as second 0.
        rig.admission.nutzbaresEndePruefen();
        rig.admission.nutzbaresEndePruefen();

        QCOMPARE(rig.dialogs.shown,
                 QStringList("message: \"" + path +
                             "\"\n\nDie Datei ist ab Sekunde 0 nicht lesbar; sie wird nur bis "
                             "dorthin abgespielt."));
        // Another file starts afresh.
        rig.dialogs.shown.clear();
        // Opening another file clears what was told, so a later end of 2000 is told again. The
        // trailing blank in "ab Sekunde 2 " keeps "20" from matching.
        rig.player.usableEnd = -1;
        const QString next = rig.file(QStringLiteral("weiter.wma"));
        QVERIFY(rig.admission.Datei_pruefen(next));
        rig.player.usableEnd = 2000;
        rig.admission.nutzbaresEndePruefen();
        QCOMPARE(rig.dialogs.shown.size(), 1);
        QVERIFY(rig.dialogs.shown.front().contains(QStringLiteral("ab Sekunde 2 ")));
    }

    void missingPath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        // The vanished file is never created. The folder carries an audio name, but is a
        // directory.
        QTest::newRow("vanished file") << "weg.wav" << false;
        QTest::newRow("folder") << "Ordner.wav" << true;
    }
    void missingPath() {
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        Rig rig;
        rig.opened(QStringLiteral("vorher.wav"));
        rig.zustand.aktuellesFile = QStringLiteral("/zuletzt/bearbeitet.wav");
        const QStringList listBefore = rig.list();
        const QString path = rig.dir.filePath(name);
        if (isFolder)
            QDir().mkpath(path);

        // A missing path closes the open file: nothing is ready, the player is closed and Label9
        // is emptied, but the recent list and `aktuellesFile` stay as they were.
        QVERIFY(!rig.admission.Datei_pruefen(path));

        // The moved-or-deleted text starts with a blank, which follows the empty line.
        QCOMPARE(rig.dialogs.shown,
                 QStringList("error: \"" + path + "\"\n\n wurde verschoben oder gelöscht."));
        QVERIFY(!rig.zustand.dateibereit);
        QVERIFY(!rig.player.isOpen());
        QVERIFY(rig.form.Label9->text().isEmpty());
        QCOMPARE(rig.list(), listBefore);
        QCOMPARE(rig.zustand.aktuellesFile, QStringLiteral("/zuletzt/bearbeitet.wav"));
    }

    void playerRefusesTheFile() {
        Rig rig;
        const QString kept = rig.file(QStringLiteral("bleibt.wav"));
        // "/weg/alt.wav" does not exist. After the failed open it is dropped, `kept` moves up to
        // slot 0, and the freed slots are left empty.
        rig.zustand.letzteDateien = {QStringLiteral("/weg/alt.wav"), kept, {}, {}, {}};
        rig.zustand.aktuellesFile = kept;
        rig.player.failOpen = true;
        const QString path = rig.file(QStringLiteral("kaputt.mp3"));

        QVERIFY(!rig.admission.Datei_pruefen(path));

        QCOMPARE(rig.dialogs.shown, QStringList(error(path, kKeineSounddatei)));
        QVERIFY(!rig.zustand.dateibereit);
        QVERIFY(!rig.player.isOpen());
        QVERIFY(rig.form.Label9->text().isEmpty());
        // A file the player refuses also empties `aktuellesFile`, although it pointed at an
        // existing file.
        QVERIFY(rig.zustand.aktuellesFile.isEmpty());
        QCOMPARE(rig.list(), QStringList({kept, "", "", "", ""}));
    }

    // The check's opened file is held for the open only: whatever the admission's outcome, it is
    // let go (a file on a shared folder stays free for the others).
    void theCheckHoldsNothingAfterTheAdmission_data() {
        QTest::addColumn<QString>("outcome");
        for (const char* outcome : {"opened", "open failed", "not allowed"})
            QTest::newRow(outcome) << QString::fromLatin1(outcome);
    }
    void theCheckHoldsNothingAfterTheAdmission() {
        QFETCH(QString, outcome);
        Rig rig;
        // The three outcomes: the open succeeds, the player fails to open, or the `mayOpen` hook
        // forbids opening. Only the first returns true.
        rig.player.failOpen = outcome == QLatin1String("open failed");
        rig.admission.mayOpen = [&](const QString&) {
            return outcome != QLatin1String("not allowed");
        };
        const QString path = rig.file(QStringLiteral("Brief.mp3"));
        QCOMPARE(rig.admission.Datei_pruefen(path), outcome == QLatin1String("opened"));
        // In every outcome the probe no longer holds the file.
        QVERIFY(!rig.player.probeHeld);
    }

    void markerOnOpening_data() {
        QTest::addColumn<bool>("markeladen");
        QTest::addColumn<int>("storedMarker"); // -1: the file is new to the list
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("label10");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("bar");
        // A stored marker of 75 with loading on gives a bar value of 75000 (75 × 1000) and 75
        // seconds shown. With loading off, Label10 still shows 75, but the bar stays at 0 and the
        // seconds read "000".
        QTest::newRow("stored 75, applied") << true << 75 << 100000 << "75"
                                            << "75" << 75000;
        QTest::newRow("stored 75, not applied") << false << 75 << 100000 << "75"
                                                << "000" << 0;
        QTest::newRow("new file, applied") << true << -1 << 100000 << "0"
                                           << "0" << 0;
        // The bar stops at its end, and its change handler moves the player and the seconds
        // display there.
        QTest::newRow("beyond the end") << true << 75 << 60000 << "75"
                                        << "60" << 60000;
    }
    void markerOnOpening() {
        QFETCH(bool, markeladen);
        QFETCH(int, storedMarker);
        QFETCH(int, length);
        QFETCH(QString, label10);
        QFETCH(QString, seconds);
        QFETCH(int, bar);
        Rig rig;
        const QString path = rig.file(QStringLiteral("Diktat.mp3"));
        // Only a file already in the list gets a stored marker; a new file keeps the rig's empty
        // list.
        if (storedMarker >= 0) {
            rig.zustand.letzteDateien[0] = path;
            rig.zustand.letzteMarken[0] = storedMarker;
        }
        rig.zustand.markeladen = markeladen;
        rig.player.lengthOnOpen = length;

        QVERIFY(rig.admission.Datei_pruefen(path));

        QCOMPARE(rig.form.Label10->text(), label10);
        QCOMPARE(rig.form.StaticText1->text(), seconds);
        QCOMPARE(rig.form.TrackBar1->value(), bar);
        // The player's last call is the seek to the bar's value.
        QCOMPARE(rig.player.calls.last(), QStringLiteral("Position=%1").arg(bar));
        QCOMPARE(rig.player.Position(), qint64(bar));
        // The list keeps its stored marker, or 0 for a file new to the list.
        QCOMPARE(rig.zustand.letzteMarken[0], qMax(storedMarker, 0));
    }

    void generalEngineOpensAnyFile() {
        Rig rig;
        rig.zustand.kompatibel = false;
        // The open happens at volume 0/0, as `volumeAtOpen` shows, and the earlier 1000/2000 is
        // put back afterwards.
        rig.player.outputVolume = {1000, 2000};
        rig.player.lengthOnOpen = 61500;
        const QString path = rig.file(QStringLiteral("Diktat.ogg"));

        QVERIFY(rig.admission.Datei_pruefen(path));

        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.player.volumeAtOpen.left, quint16(0));
        QCOMPARE(rig.player.volumeAtOpen.right, quint16(0));
        QCOMPARE(rig.player.outputVolume.left, quint16(1000));
        QCOMPARE(rig.player.outputVolume.right, quint16(2000));
        // The general engine shows Label28 with the text "Bereit" after a good open.
        QCOMPARE(rig.form.Label28->text(), QStringLiteral("Bereit"));
        QVERIFY(!rig.form.Label28->isHidden());
        QCOMPARE(rig.form.Label8->text(), QStringLiteral("61"));
        QCOMPARE(rig.form.TrackBar1->maximum(), 61500);
        QCOMPARE(rig.form.Label9->text(), path);
        QCOMPARE(rig.list().first(), path);
        // With compatibility off the transport drives the engine; admission does not seek it.
        QVERIFY(rig.player.calls.filter(QStringLiteral("Position=")).isEmpty());
        QVERIFY(rig.dialogs.shown.isEmpty());
    }

    void generalEngineFailures_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("failOpen");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("codecBox");
        QTest::addColumn<bool>("pageOpened");
        QTest::addColumn<bool>("tidied"); // list tidied, aktuellesFile emptied, Label9 keeps path
        // Length 0 asks the codec yes/no question, and Yes opens `txt_Adresse_Codec` through the
        // shell. An open that fails gives the plain error box instead.
        QTest::newRow("no length, Yes") << qint64(0) << false << true << true << true << false;
        QTest::newRow("no length, No") << qint64(0) << false << false << true << false << false;
        QTest::newRow("broken file") << qint64(5000) << true << false << false << false << true;
    }
    void generalEngineFailures() {
        QFETCH(qint64, length);
        QFETCH(bool, failOpen);
        QFETCH(bool, answerYes);
        QFETCH(bool, codecBox);
        QFETCH(bool, pageOpened);
        QFETCH(bool, tidied);
        Rig rig;
        rig.zustand.kompatibel = false;
        rig.player.outputVolume = {1000, 2000};
        rig.player.lengthOnOpen = length;
        rig.player.failOpen = failOpen;
        rig.dialogs.answerYes = answerYes;
        rig.zustand.letzteDateien[0] = QStringLiteral("/weg/alt.wav");
        rig.zustand.aktuellesFile = QStringLiteral("/zuletzt/bearbeitet.wav");
        // An extension no row of extensionRule admits, so it opens only because compatibility is
        // off.
        const QString path = rig.file(QStringLiteral("Diktat.xyz"));

        QVERIFY(!rig.admission.Datei_pruefen(path));

        const QString codec = QStringLiteral("yesno: \"") + path + QStringLiteral("\"\n\n") +
                              rig.texte.txt_Meldung_Codec;
        QCOMPARE(rig.dialogs.shown, QStringList(codecBox ? codec : error(path, kKeineSounddatei)));
        QCOMPARE(rig.shell.opened,
                 pageOpened ? QStringList(rig.texte.txt_Adresse_Codec) : QStringList());
        QVERIFY(!rig.zustand.dateibereit);
        QVERIFY(!rig.player.isOpen());
        // The volume is put back in every failing row, and Label28 stays visible.
        QCOMPARE(rig.player.outputVolume.left, quint16(1000));
        QCOMPARE(rig.player.outputVolume.right, quint16(2000));
        QVERIFY(!rig.form.Label28->isHidden());
        // Only the broken-file row keeps the path in Label9, clears the missing `/weg/alt.wav`
        // from slot 0 and empties `aktuellesFile`. The zero-length rows leave Label9 empty and
        // keep both.
        QCOMPARE(rig.form.Label9->text(), tidied ? path : QString());
        QCOMPARE(rig.zustand.letzteDateien[0].isEmpty(), tidied);
        QCOMPARE(rig.zustand.aktuellesFile.isEmpty(), tidied);
        QVERIFY(!rig.list().contains(path));
    }

    // Message boxes run the event loop: nothing may find a file ready meanwhile, and an admission
    // started from there keeps its file when the first one goes on.
    void secondAdmissionDuringTheBox_data() {
        QTest::addColumn<bool>("kompatibel");
        QTest::newRow("compatible") << true;
        QTest::newRow("general engine") << false;
    }
    // The outer admission fails and shows a box. Inside it the callback records whether the state
    // claimed to be ready, then admits `good`.
    void secondAdmissionDuringTheBox() {
        QFETCH(bool, kompatibel);
        Rig rig;
        rig.zustand.kompatibel = kompatibel;
        rig.zustand.aktuellesFile = QStringLiteral("/zuletzt/bearbeitet.wav");
        const QString broken = rig.file(QStringLiteral("kaputt.wav"));
        const QString good = rig.file(QStringLiteral("gut.wav"));
        rig.player.failOpen = true;
        bool readyWhileShown = true;
        bool secondOpened = false;
        rig.dialogs.whileShown = [&] {
            readyWhileShown = rig.zustand.dateibereit;
            rig.player.failOpen = false;
            secondOpened = rig.admission.Datei_pruefen(good);
        };

        // The outer call reports its own failure, yet must not undo the nested success: player,
        // Label9 and the list all show `good`.
        QVERIFY(!rig.admission.Datei_pruefen(broken));

        QVERIFY(!readyWhileShown);
        QVERIFY(secondOpened);
        QVERIFY(rig.zustand.dateibereit);
        QVERIFY(rig.player.isOpen());
        QCOMPARE(rig.player.fileName(), good);
        QCOMPARE(rig.form.Label9->text(), good);
        QCOMPARE(rig.list().first(), good);
        // `aktuellesFile` is untouched by either admission.
        QCOMPARE(rig.zustand.aktuellesFile, QStringLiteral("/zuletzt/bearbeitet.wav"));
    }

    // Dropping two files opens neither and says nothing. A `pathLength` above 0 pads the name so
    // that the full path has exactly that length.
    void drop_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pathLength"); // 0: as it comes
        QTest::addColumn<bool>("opens");
        QTest::newRow("one file") << 1 << 0 << true;
        QTest::newRow("two files") << 2 << 0 << false;
        QTest::newRow("120-character path") << 1 << 120 << true;
    }
    void drop() {
        QFETCH(int, count);
        QFETCH(int, pathLength);
        QFETCH(bool, opens);
        Rig rig;
        const QString before = rig.opened(QStringLiteral("vorher.wav"));
        QStringList dropped;
        for (int i = 0; i < count; ++i) {
            QString name = QStringLiteral("abgelegt%1.wav").arg(i);
            // For example, if the plain path has 60 characters and 120 are wanted, 60 'x'
            // characters are put before the name.
            const int padding = pathLength - int(rig.dir.filePath(name).size());
            if (padding > 0)
                name.prepend(QString(padding, QLatin1Char('x')));
            dropped << rig.file(name);
        }
        if (pathLength > 0)
            QCOMPARE(dropped.first().size(), pathLength);

        rig.admission.dateienAbgelegt(dropped);

        QVERIFY(rig.dialogs.shown.isEmpty());
        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.form.Label9->text(), opens ? dropped.first() : before);
        // `abgelegteDatei` records the dropped file only when one file was dropped.
        QCOMPARE(rig.zustand.abgelegteDatei, opens ? dropped.first() : QString());
        QCOMPARE(rig.player.calls.isEmpty(), !opens);
    }

    // The audio filter applies with compatibility on, and "*.*" with it off. An empty `chosen`
    // makes the fake dialog return an empty path, as a cancel does.
    void openDialog_data() {
        QTest::addColumn<bool>("kompatibel");
        QTest::addColumn<QString>("chosen"); // empty: cancelled
        QTest::addColumn<QString>("filter");
        QTest::newRow("cancelled") << true << "" << kAudioFilter;
        QTest::newRow("audio file chosen") << true << "Brief.wav" << kAudioFilter;
        QTest::newRow("any file, compatibility off") << false << "Brief.ogg"
                                                     << "*.*";
    }
    void openDialog() {
        QFETCH(bool, kompatibel);
        QFETCH(QString, chosen);
        QFETCH(QString, filter);
        Rig rig;
        const QString before = rig.opened(QStringLiteral("vorher.wav"));
        rig.zustand.kompatibel = kompatibel;
        rig.dialogs.fileToOpen = chosen.isEmpty() ? QString() : rig.file(chosen);

        rig.admission.Datei_laden();

        // Exactly one dialog is opened, whichever row runs.
        QCOMPARE(rig.dialogs.openDialogs, 1);
        QCOMPARE(rig.dialogs.lastFilter, filter);
        QVERIFY(rig.zustand.dateibereit);
        QCOMPARE(rig.form.Label9->text(), chosen.isEmpty() ? before : rig.dialogs.fileToOpen);
        QCOMPARE(rig.player.calls.isEmpty(), chosen.isEmpty());
    }

    // On Linux every path is local, as a drive-letter path was, so its ending decides.
    void fileMenu_data() {
        QTest::addColumn<bool>("kompatibel");
        QTest::addColumn<bool>("dateibereit");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("no file, compatible")
            << true << false << QList<bool>{false, true, true, true, true};
        QTest::newRow("file open, compatible")
            << true << true << QList<bool>{false, true, true, true, true};
        QTest::newRow("compatibility off")
            << false << true << QList<bool>{true, true, true, true, true};
    }
    void fileMenu() {
        QFETCH(bool, kompatibel);
        QFETCH(bool, dateibereit);
        QFETCH(QList<bool>, enabled);
        Rig rig;
        rig.zustand.kompatibel = kompatibel;
        rig.zustand.dateibereit = dateibereit;
        rig.zustand.letzteDateien = {QStringLiteral("/home/x/notiz.txt"),
                                     QStringLiteral("/home/x/Brief.WAV"),
                                     QStringLiteral("/home/x/Diktat.mp3"),
                                     QStringLiteral("/home/x/Diktat.wma"),
                                     {}};
        const auto items = rig.recentItems();
        // `lschen1` and the items start in the opposite state to the expected one, so the checks
        // prove that Datei1Click set them.
        rig.form.lschen1->setEnabled(!dateibereit);
        for (QAction* item : items)
            item->setEnabled(false);

        rig.admission.Datei1Click();

        // `lschen1` ends up enabled exactly when a file is ready.
        QCOMPARE(rig.form.lschen1->isEnabled(), dateibereit);
        QList<bool> actual;
        for (QAction* item : items)
            actual << item->isEnabled();
        QCOMPARE(actual, enabled);
    }

    // The label is exactly as wide as `fitting`. Folders give way from the left, one per step, and
    // are replaced by "..."; the root slash goes last.
    void MinimizeName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fitting"); // the label is exactly as wide as this text
        QTest::addColumn<QString>("shown");
        const QString path = QStringLiteral("/home/anna/diktate/2024/Brief an Meier.wav");
        QTest::newRow("fits") << path << path << path;
        QTest::newRow("one folder gives way") << path << "/.../anna/diktate/2024/Brief an Meier.wav"
                                              << "/.../anna/diktate/2024/Brief an Meier.wav";
        QTest::newRow("two folders give way") << path << "/.../diktate/2024/Brief an Meier.wav"
                                              << "/.../diktate/2024/Brief an Meier.wav";
        // A width one character wider than a step still yields that step.
        QTest::newRow("between two steps") << path << "/.../2024/Brief an Meier.wav."
                                           << "/.../2024/Brief an Meier.wav";
        QTest::newRow("every folder gone") << path << "/.../Brief an Meier.wav"
                                           << "/.../Brief an Meier.wav";
        QTest::newRow("root gone as well") << path << ".../Brief an Meier.wav"
                                           << ".../Brief an Meier.wav";
        // A name too wide for the label is kept whole, with every folder dropped.
        QTest::newRow("name never shortened") << path << "B"
                                              << ".../Brief an Meier.wav";
        QTest::newRow("relative path") << "diktate/2024/Brief.wav"
                                       << ".../2024/Brief.wav"
                                       << ".../2024/Brief.wav";
        QTest::newRow("doubled slashes") << "//server//diktate/Brief.wav"
                                         << "/.../diktate/Brief.wav"
                                         << "/.../diktate/Brief.wav";
        // A bare name, or one directly under the root, has no folder to drop and is returned as it
        // is, however narrow the label.
        QTest::newRow("bare name") << "Brief an Meier.wav"
                                   << "B"
                                   << "Brief an Meier.wav";
        QTest::newRow("file under the root") << "/Brief an Meier.wav"
                                             << "B"
                                             << "/Brief an Meier.wav";
    }
    void MinimizeName() {
        QFETCH(QString, path);
        QFETCH(QString, fitting);
        QFETCH(QString, shown);
        // MinimizeName gets the same metrics that measure `fitting`, so its width limit is exactly
        // that text's advance.
        const QFontMetrics metrics(QFont(QStringLiteral("Sans"), 10));
        QCOMPARE(::MinimizeName(path, metrics, metrics.horizontalAdvance(fitting)), shown);
    }
};

QTEST_MAIN(TestFileAdmission)
#include "test_file_admission.moc"
