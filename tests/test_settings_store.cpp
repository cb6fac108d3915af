// The settings store: defaults, round trips, window placement, recent entries, unusable values,
// damaged files, failed and killed saves, and the removal of leftover update files.
#include "files/RecentFiles.h"
#include "i18n/Texte.h"
#include "settings/ClarityText.h"
#include "settings/SettingsMessages.h"
#include "settings/SettingsStore.h"
#include "settings/WindowPlacement.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using Flag = bool Zustand::*;
// Lets a pointer to one of Zustand's bool members travel through QTest data columns, so one flag
// test can check each flag through addColumn<Flag> and QFETCH.
Q_DECLARE_METATYPE(Flag)

namespace {

// main runs keepSaving instead of the tests only when this is the first of exactly two arguments;
// killedSaveLeavesAWholeFile starts this same binary with it and the settings path.
constexpr char kKeepSavingArgument[] = "--keep-saving";
// The frame size handed to placedPosition and keptOnScreen. On the 1280 by 1024 screen a centred
// window stands at x = (1280 - 279) / 2 = 500 by integer division and y = (1024 - 410) / 2 = 307,
// the numbers the placement rows expect.
const QSize kWindowSize(279, 410);

// What a load produces, as lines "name=value", so that a difference reads plainly.
struct Loaded {
    // The run state as loaded; position, serverHost and ports are kept beside it because the store
    // holds them outside Zustand.
    Zustand zustand;
    QPoint position;
    QString serverHost;
    QMap<QString, QString> ports;

    // Gives one line per recent entry, then one per setting, then one per port override. A failed
    // QCOMPARE of two lists then names the value that differs instead of only reporting that two
    // states differ.
    QStringList lines() const {
        const Zustand& z = zustand;
        QStringList result;
        // Each entry shows file, marker, offset and channel. A file with no offset shows 0,
        // because value() on a Qt container gives a default-built value. A file with no channel of
        // its own shows "-", so a channel that is missing cannot be mistaken for one that is set.
        for (int i = 0; i < Zustand::kLetzteAnzahl; ++i)
            result << QStringLiteral("entry %1=%2 @%3 +%4 %5")
                          .arg(i + 1)
                          .arg(z.letzteDateien[i])
                          .arg(z.letzteMarken[i])
                          .arg(z.versaetze.value(z.letzteDateien[i]))
                          .arg(z.kanaele.contains(z.letzteDateien[i])
                                   ? clarity::channelWord(z.kanaele.value(z.letzteDateien[i]))
                                   : QStringLiteral("-"));
        // Klang goes through clarity::format and the language through both its choice and its
        // name, so the loaded display name is compared too.
        result << QStringLiteral("Ruecksprung=%1").arg(z.Ruecksprung)
               << QStringLiteral("HotKeys=%1 %2 %3 %4")
                      .arg(z.HotKeyRueck, z.HotKeyPlay, z.HotKeyStop, z.HotKeyIndex)
               << QStringLiteral("worklist keys=%1 %2 %3")
                      .arg(z.HotKeyNaechstes, z.HotKeyErledigt, z.HotKeyZurueckgeben)
               << QStringLiteral("wiederladen=%1").arg(z.wiederladen)
               << QStringLiteral("aktuellesFile=") + z.aktuellesFile
               << QStringLiteral("markeladen=%1").arg(z.markeladen)
               << QStringLiteral("markespeichern=%1").arg(z.markespeichern)
               << QStringLiteral("pedalschalter=%1").arg(z.pedalschalter)
               << QStringLiteral("kompatibel=%1").arg(z.kompatibel)
               << QStringLiteral("Tempo=%1").arg(z.Tempo)
               << QStringLiteral("Verweisformat=%1").arg(z.Verweisformat)
               << QStringLiteral("RuecksprungPause=%1").arg(z.RuecksprungPause)
               << QStringLiteral("linksRechtsTauschen=%1").arg(z.linksRechtsTauschen)
               << QStringLiteral("weitereGeraete=") + z.weitereGeraete
               << QStringLiteral("Klang=") + clarity::format(z.Klang)
               << QStringLiteral("pedalport=") + z.pedalport
               << QStringLiteral("Sprache=%1 (%2)").arg(z.sprachwahl, z.sprache)
               << QStringLiteral("position=%1,%2").arg(position.x()).arg(position.y())
               << QStringLiteral("Server/Host=") + serverHost;
        // The overrides are walked in QMap's key order, so two loads that put in the same ports
        // give equal lines whatever order they read them in.
        for (auto it = ports.cbegin(); it != ports.cend(); ++it)
            result << it.key() + QLatin1Char('=') + it.value();
        return result;
    }
};
using Expectation = std::function<void(Loaded&)>;

// The main window as the store sees it: a position, a frame size and the screen it stands on.
struct WindowStandIn {
    QPoint position;
    // A screen at the origin; the placement rows derive their edges and their centred point from
    // this size.
    QRect screenArea{0, 0, 1280, 1024};
    QPoint pos() const { return position; }
    void move(QPoint to) { position = to; }
    void move(int x, int y) { position = {x, y}; }
};

// A store on a settings file, a program folder and a data folder under one temporary folder.
struct Rig {
    // Holds every path the rig uses, so each test starts with no settings file and leaves nothing
    // behind.
    QTemporaryDir dir;
    WindowStandIn window;
    Zustand zustand;
    // Read only when the store calls back, so a test may set it after the store is built.
    std::function<void()> tidy; // the real Files_ordnen where a test needs one
    // Counts every tidy callback; the tests expect exactly one per load, whether the file was
    // missing, damaged or complete.
    int tidied = 0;
    // Declared after zustand and tidy. Members are built in declaration order, so the run state
    // exists before the store takes it.
    SettingsStore store;

    // The Locations are the settings file, then the two folders that are searched for leftover
    // update files.
    Rig()
        : store(zustand,
                [this] {
                    ++tidied;
                    if (tidy)
                        tidy();
                },
                {file(), {programFolder(), dataFolder()}}) {}

    // Two folders deep under the temporary folder, which nothing creates beforehand, so a save has
    // to make them itself and a load of a missing file must not.
    QString file() const { return dir.filePath(QStringLiteral("config/Quellmark/Horchwerk.conf")); }
    QString programFolder() const { return dir.filePath(QStringLiteral("program")); }
    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }

    // An existing file under the temporary folder.
    QString realFile(const QString& name) const {
        // Makes the files folder and an empty file in it. The result of open is not checked and
        // the path is returned anyway; the file closes when f goes out of scope.
        QDir().mkpath(dir.filePath(QStringLiteral("files")));
        const QString path = dir.filePath(QStringLiteral("files/") + name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

    // Values as a hand edit or an earlier run left them; an invalid value removes its name.
    void write(const QVariantMap& values) const {
        // Writes through QSettings itself, so the values are encoded the way the store expects to
        // read them. A QVariant() row, as in "marker absent", removes the name instead of writing
        // it.
        QSettings settings(file(), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.value().isValid())
                settings.setValue(it.key(), it.value());
            else
                settings.remove(it.key());
        }
        // Flushes to disk before the store opens the same file.
        settings.sync();
    }
    void writeBytes(const QByteArray& bytes) const {
        // Raw bytes, for lines that QSettings would never write itself, such as damage or a
        // bracket left open. The folder is made first because nothing has made it yet.
        QDir().mkpath(QFileInfo(file()).path());
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Empty when the file cannot be opened, which is also the "before" of the cases where a folder
    // stands in the file's place.
    QByteArray bytes() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens the file anew on each call, so it shows what is on disk now and not what the store has
    // cached.
    QVariant stored(const QString& name) const {
        return QSettings(file(), QSettings::IniFormat).value(name);
    }
    QStringList storedNames() const {
        // Keys of the General group come without a prefix and grouped keys as "Group/name";
        // sorting makes the comparison independent of the order of writing.
        QStringList names = QSettings(file(), QSettings::IniFormat).allKeys();
        names.sort();
        return names;
    }

    // Loads into a run state as the main window's creation leaves it.
    SettingsLoadReport load() {
        // Resets the run state first, so nothing set earlier in a test can pass for a value that
        // was loaded.
        zustand = Zustand{};
        return loadAsIs();
    }
    // Loads over the run state as it stands, and places the window as the main window does.
    SettingsLoadReport loadAsIs() {
        // The placement is known only after iniladen, so the window is placed after it.
        // placedPosition weighs the window's own position against the stored one and the screen.
        const SettingsLoadReport report = store.iniladen();
        window.move(
            placedPosition(window.pos(), store.placement(), kWindowSize, window.screenArea));
        return report;
    }
    bool save() {
        // The store learns the window's position just before the save, the way a closing main
        // window would tell it.
        store.setWindowPosition(window.pos());
        return store.inispeichern();
    }
    Loaded loaded() const {
        // A copy, so a later load or change of the rig leaves a snapshot taken for comparison as
        // it was.
        return {zustand, window.pos(), store.serverHost(), store.portOverrides()};
    }
};

// A complete set of values unlike every default; `variant` changes each of them.
void fillWithoutDefaults(Zustand& z, WindowStandIn& window, int variant) {
    // Each marker is 100 * variant + i + 1 and each offset 3600 * variant + i + 7, so none is 0
    // and the two variants never share a value.
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i) {
        z.letzteDateien[i] = QStringLiteral("/diktate/%1/Brief %2.mp3").arg(variant).arg(i + 1);
        z.letzteMarken[i] = 100 * variant + i + 1;
        z.versaetze.insert(z.letzteDateien[i], 3600 * variant + i + 7);
        // Some files have no channel of their own, as every file of an older program.
        if (const int channel = (i + variant) % 4; channel > 0)
            z.kanaele.insert(z.letzteDateien[i], audio::ClarityChannel(channel - 1));
    }
    // 1 to 3, never the default 0; a stored "4" counts as past the last format.
    z.Verweisformat = 1 + variant % 3;
    z.Ruecksprung = 10 + variant;
    z.HotKeyRueck = QStringLiteral("F%1").arg(6 + variant);
    z.HotKeyPlay = QStringLiteral("F%1").arg(8 + variant);
    z.HotKeyStop = QStringLiteral("---");
    z.HotKeyIndex = QStringLiteral("F11");
    z.HotKeyNaechstes = QStringLiteral("F%1").arg(2 + variant);
    z.wiederladen = true;
    // The current file is always one of the recent entries: with five entries, variant 1 picks
    // entry 2.
    z.aktuellesFile = z.letzteDateien[variant % Zustand::kLetzteAnzahl];
    z.markeladen = z.markespeichern = false;
    z.pedalschalter = true;
    z.kompatibel = false;
    z.linksRechtsTauschen = true;
    z.Tempo = 70 + variant * 5;
    z.Klang = {variant % 2 == 0, true, variant % 2 == 1, audio::ClarityChannel(1 + variant % 2)};
    z.RuecksprungPause = 1 + variant;
    // The variant is padded to four digits, so variant 1 gives "1234:5678 abcd:0001".
    z.weitereGeraete = QStringLiteral("1234:5678 abcd:%1").arg(variant, 4, 10, QLatin1Char('0'));
    // The choice and the name that goes with it change together: "fr" with "Französi" for odd
    // variants, "it" with "Italieni" for even ones.
    z.sprachwahl = variant % 2 ? QStringLiteral("fr") : QStringLiteral("it");
    z.sprache = variant % 2 ? QStringLiteral("Französi") : QStringLiteral("Italieni");
    // Both coordinates lie well inside the 1280 by 1024 screen, so placement keeps them when the
    // file is loaded again.
    window.move(30 + variant, 40 + variant);
}

// Keeps saving one of two complete sets after the other until it is killed.
int keepSaving(const QString& file) {
    // The store gets no update folders, because this child only writes the settings file.
    WindowStandIn window;
    Zustand zustand;
    SettingsStore store(zustand, [] {}, {file, {}});
    // Alternates variant 0 and 1 on every round, so a kill at any moment falls between, or inside,
    // saves of two different complete sets.
    for (int round = 0;; ++round) {
        fillWithoutDefaults(zustand, window, round % 2);
        store.setWindowPosition(window.pos());
        // The only way out of the loop other than being killed; a save that fails ends the child
        // with 1.
        if (!store.inispeichern())
            return 1;
        // Only after the first save, which has already finished, is "saved" printed and flushed.
        // The parent's waitForReadyRead therefore returns only once a whole file exists.
        if (round == 0) {
            fputs("saved\n", stdout);
            fflush(stdout);
        }
    }
}

// Makes writes beyond `room` bytes of a file fail, as on a full disk, while it lives; Qt's lock
// file takes about 100 bytes.
class FullDisk {
public:
    explicit FullDisk(qint64 room) {
        // The old limit and the old handler are kept before anything changes, so the destructor
        // can put both back.
        getrlimit(RLIMIT_FSIZE, &saved_);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process, which is what a full disk looks like to the store.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // The limit covers every file this process writes while it lives, the lock file too. With
        // room 200 the roughly 100-byte lock fits but the new settings file does not.
        limited.rlim_cur = rlim_t(room);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() {
        // The limit is raised before the old handler comes back, so no write can run into it while
        // the signal would end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// What stands at the settings path before a save that must fail: a plain file, a file with a line
// that does not parse, a file that cannot be read, a folder in the file's place, or a file in the
// place of its folder.
enum class OldFile { Plain, Damaged, Unreadable, IsAFolder, FolderIsAFile };
// Negative room values tell the test to measure the new file first and then cut it either right
// after a line or inside the last line.
constexpr qint64 kAtALineEnd = -1;
constexpr qint64 kInsideTheLastLine = -2;

// Sets a variable of the environment while it lives, then puts back what was there.
class EnvironmentVariable {
public:
    // Records whether the variable was set at all, so the destructor can tell an unset variable
    // from an empty one and restore either.
    EnvironmentVariable(const char* name, const QString& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvironmentVariable() {
        // Puts back the earlier value or unsets the variable, so the desktop folders the rest of
        // the run sees are as they were.
        if (wasSet_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool wasSet_;
    QByteArray previous_;
};

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void firstStartUsesDefaultsAndSaveWritesEveryValue() {
        // No settings file exists. The run state is first set away from its defaults to show that
        // a load over it still brings back every default.
        Rig rig;
        rig.zustand.pedalport = QStringLiteral("COM3");
        rig.zustand.wiederladen = rig.zustand.markeladen = rig.zustand.kompatibel = false;
        rig.zustand.pedalschalter = true;
        rig.zustand.letzteDateien[0] = QStringLiteral("/vorher.mp3");
        rig.zustand.letzteMarken[0] = 9;
        rig.zustand.HotKeyPlay = QStringLiteral("F9");

        // loadAsIs rather than load, so the values set above are not cleared before the store
        // reads.
        const SettingsLoadReport report = rig.loadAsIs();

        QVERIFY(report.clean());
        QCOMPARE(rig.tidied, 1);
        // Nothing is stored, so the expected position is the window's own; the server falls back
        // to kDefaultServerHost and there are no port overrides.
        Loaded expected{Zustand{}, rig.window.pos(), QString::fromLatin1(kDefaultServerHost), {}};
        QCOMPARE(rig.loaded().lines(), expected.lines());
        // Loading with no file must not create one.
        QVERIFY(!QFile::exists(rig.file()));

        rig.window.move(12, 34);
        // The save must make both missing folders and the file.
        QVERIFY(rig.save());

        // Every name a save writes when all recent entries are empty. No "letzte bearbeitete
        // Datei" names appear, because an empty entry is not written.
        const QStringList names = {"HotKeyErledigt",
                                   "HotKeyIndex",
                                   "HotKeyNaechstes",
                                   "HotKeyPlay",
                                   "HotKeyRueck",
                                   "HotKeyStop",
                                   "HotKeyZurueckgeben",
                                   "Klang/Kanal",
                                   "Klang/Rauschminderung",
                                   "Klang/Sprachpegel",
                                   "Klang/Tiefensperre",
                                   "Markierung automatisch laden",
                                   "Markierung automatisch speichern",
                                   "Pedal/LinksRechtsTauschen",
                                   "Pedale als Schalter",
                                   "Ruecksprung",
                                   "Ruecksprung bei Pause",
                                   "Server/Host",
                                   "Sprache",
                                   "Tempo",
                                   "Verweisformat",
                                   "Windows left",
                                   "Windows top",
                                   "aktuell bearbeitetes File",
                                   "kompatibler Modus",
                                   "letzte bearbeitete Datei wiederladen"};
        QCOMPARE(rig.storedNames(), names);
        // The defaults as they read on disk: flags as 1 or 0, Ruecksprung as 6 and every key
        // without a key name as "---".
        const QList<std::pair<const char*, QString>> values = {
            {"Windows left", "12"},
            {"Windows top", "34"},
            {"Ruecksprung", "6"},
            {"HotKeyRueck", "F2"},
            {"HotKeyPlay", "F4"},
            {"HotKeyStop", "F3"},
            {"HotKeyIndex", "F5"},
            {"HotKeyNaechstes", "---"},
            {"HotKeyErledigt", "---"},
            {"HotKeyZurueckgeben", "---"},
            {"letzte bearbeitete Datei wiederladen", "1"},
            {"aktuell bearbeitetes File", ""},
            {"Markierung automatisch laden", "1"},
            {"Markierung automatisch speichern", "1"},
            {"Pedale als Schalter", "0"},
            {"kompatibler Modus", "1"},
            {"Klang/Sprachpegel", "0"},
            {"Klang/Rauschminderung", "0"},
            {"Klang/Tiefensperre", "0"},
            {"Klang/Kanal", "both"},
            {"Verweisformat", "0"},
            {"Server/Host", kDefaultServerHost},
            {"Sprache", "auto"}};
        for (const auto& [name, value] : values)
            QCOMPARE(rig.stored(name).toString(), value);
    }

    // Paths with the characters that the file format quotes or escapes, markers up to 32 bits.
    void roundTripKeepsEveryValue() {
        Rig rig;
        // Server and port overrides are not part of Zustand, so they are written by hand and read
        // back through serverHost and portOverrides. The COM8 device holds a comma, an equals sign
        // and a semicolon.
        rig.write({{"Server/Host", "https://diktat.example.org:8443"},
                   {"Schnittstellen/COM3", "/dev/ttyACM0"},
                   {"Schnittstellen/COM8", "/dev/serial/by-id/usb-Fuss, Pedal=1;x"}});
        rig.load();
        Zustand& z = rig.zustand;
        // These names hold a comma, a semicolon, quotes and an equals sign, a leading @ (which
        // QSettings treats as the start of a typed value), spaces at both ends, and a newline with
        // a backslash.
        const QStringList names = {"Müller, Teil 2.mp3", "; \"zitat\" = x.wav", "@home.wma",
                                   " leerzeichen .mp3", "zeile\nbruch\\pfad.wav"};
        for (int i = 0; i < Zustand::kLetzteAnzahl; ++i)
            z.letzteDateien[i] = rig.realFile(names[i]);
        // The markers include 0 and the largest 32-bit int, 2147483647.
        z.letzteMarken = {0, 754, 1, 2147483647, 59};
        z.aktuellesFile = z.letzteDateien[1];
        z.Ruecksprung = 17;
        z.HotKeyRueck = QStringLiteral("F11");
        z.HotKeyPlay = QStringLiteral("---");
        z.HotKeyStop = QStringLiteral("F7");
        z.HotKeyIndex = QStringLiteral("F10");
        z.HotKeyNaechstes = QStringLiteral("F12");
        z.HotKeyZurueckgeben = QStringLiteral("F2");
        z.markeladen = z.markespeichern = z.kompatibel = false;
        z.pedalschalter = true;
        rig.window.move(37, 41);
        // The snapshot is taken before the save and the window is then moved to 0,0, so the
        // comparison shows that the position came back from the file.
        const Loaded saved = rig.loaded();

        QVERIFY(rig.save());
        rig.window.move(0, 0);
        const SettingsLoadReport report = rig.load();

        QVERIFY(report.clean());
        QCOMPARE(rig.loaded().lines(), saved.lines());
        QCOMPARE(rig.store.portOverrides().value("COM8"), "/dev/serial/by-id/usb-Fuss, Pedal=1;x");
    }

    void emptyEntryLeavesWhatAnEarlierRunStored() {
        Rig rig;
        rig.write(
            {{"letzte bearbeitete Datei 2", "/frueher.mp3"}, {"letzte bearbeitete Datei 2m", 77}});
        // Entries 2, 4 and 5 are empty; entry 2 already stands in the file from an earlier run,
        // while 4 and 5 do not.
        rig.zustand.letzteDateien = {"/a.mp3", "", "/c.mp3", "", ""};
        rig.zustand.letzteMarken = {1, 0, 3, 0, 0};

        QVERIFY(rig.save());

        // The empty entry 2 leaves the earlier path and marker as they were, entry 3 writes its
        // marker, and no name for entry 4 is created.
        QCOMPARE(rig.stored("letzte bearbeitete Datei 2").toString(), "/frueher.mp3");
        QCOMPARE(rig.stored("letzte bearbeitete Datei 2m").toString(), "77");
        QCOMPARE(rig.stored("letzte bearbeitete Datei 3m").toString(), "3");
        QVERIFY(!rig.stored("letzte bearbeitete Datei 4").isValid());
        QVERIFY(!rig.stored("letzte bearbeitete Datei 4m").isValid());
    }

    // Positions relative to the window's screen; "centre" is the centred edge.
    void placementKeepsTheWindowOnItsScreen_data() {
        QTest::addColumn<QVariant>("left");
        QTest::addColumn<QVariant>("top");
        QTest::addColumn<QPoint>("ownPosition");
        QTest::addColumn<QPoint>("expected");
        const QRect screen = WindowStandIn().screenArea;
        const int w = screen.width(), h = screen.height();
        const int cx = (w - kWindowSize.width()) / 2, cy = (h - kWindowSize.height()) / 2;
        const QVariant none;
        const QPoint somewhere(5, 6);
        // Each axis is judged on its own. Left is kept from 0 up to w - 20 = 1260, and 1261
        // centres it; top likewise up to h - 20 = 1004. A negative coordinate centres only its own
        // axis.
        QTest::newRow("left -40 centres, top kept")
            << QVariant(-40) << QVariant(100) << somewhere << QPoint(cx, 100);
        QTest::newRow("left 0 kept") << QVariant(0) << QVariant(0) << somewhere << QPoint(0, 0);
        QTest::newRow("left width-20 kept")
            << QVariant(w - 20) << QVariant(100) << somewhere << QPoint(w - 20, 100);
        QTest::newRow("left width-19 centres")
            << QVariant(w - 19) << QVariant(100) << somewhere << QPoint(cx, 100);
        QTest::newRow("top -1 centres, left kept")
            << QVariant(50) << QVariant(-1) << somewhere << QPoint(50, cy);
        QTest::newRow("top height-20 kept")
            << QVariant(50) << QVariant(h - 20) << somewhere << QPoint(50, h - 20);
        QTest::newRow("top height-19 centres")
            << QVariant(50) << QVariant(h - 19) << somewhere << QPoint(50, cy);
        // Even at INT_MIN and INT_MAX both axes centre, so the check against the screen edges must
        // not overflow.
        QTest::newRow("32-bit extremes centre")
            << QVariant(INT_MIN) << QVariant(INT_MAX) << somewhere << QPoint(cx, cy);
        // With nothing stored the window's own position counts, kept when on the screen and
        // centred on both axes when off it.
        QTest::newRow("nothing stored, own place kept")
            << none << none << QPoint(70, 80) << QPoint(70, 80);
        QTest::newRow("nothing stored, own place off the screen centres")
            << none << none << QPoint(-300, h) << QPoint(cx, cy);
    }
    void placementKeepsTheWindowOnItsScreen() {
        QFETCH(QVariant, left);
        QFETCH(QVariant, top);
        QFETCH(QPoint, ownPosition);
        QFETCH(QPoint, expected);
        Rig rig;
        // A QVariant() row removes the name instead of writing it.
        rig.write({{"Windows left", left}, {"Windows top", top}});
        rig.window.move(ownPosition);

        // load places the window, so the position read back is the one the store and
        // placedPosition chose.
        rig.load();

        QCOMPARE(rig.window.pos(), expected);
    }

    // A second screen to the right of the first: its own edges count, not those of the first.
    void placementOnAScreenThatDoesNotStartAtZero_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("expected");
        // The screen starts at x = 1920. Its far edges are 1920 + 1260 and 1004; one past both
        // centres x to 1920 + 500 and y to 307. A point left of the screen centres only x and
        // keeps y = 0.
        QTest::newRow("far edge kept") << QPoint(1920 + 1260, 1004) << QPoint(1920 + 1260, 1004);
        QTest::newRow("one more centres")
            << QPoint(1920 + 1261, 1005) << QPoint(1920 + 500, (1024 - 410) / 2);
        QTest::newRow("left of it centres") << QPoint(100, 0) << QPoint(1920 + 500, 0);
    }
    void placementOnAScreenThatDoesNotStartAtZero() {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, expected);
        // keptOnScreen alone, without a store or a file.
        QCOMPARE(keptOnScreen(stored, kWindowSize, QRect(1920, 0, 1280, 1024)), expected);
    }

    void flagReadsTrueWhenNotZeroAndIsWrittenAsOneOrZero_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Flag>("flag");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<bool>("expected");
        const QList<std::pair<QString, Flag>> flags = {
            {"letzte bearbeitete Datei wiederladen", &Zustand::wiederladen},
            {"Markierung automatisch laden", &Zustand::markeladen},
            {"Markierung automatisch speichern", &Zustand::markespeichern},
            {"Pedale als Schalter", &Zustand::pedalschalter},
            {"kompatibler Modus", &Zustand::kompatibel}};
        // Five flags times "2", "0" and "-1": only "0" reads false, so any other whole number
        // counts as set.
        for (const auto& [name, flag] : flags) {
            for (const char* text : {"2", "0", "-1"}) {
                QTest::addRow("%s = %s", qPrintable(name), text)
                    << name << flag << QString(text) << (QByteArray(text) != "0");
            }
        }
    }
    void flagReadsTrueWhenNotZeroAndIsWrittenAsOneOrZero() {
        QFETCH(QString, name);
        QFETCH(Flag, flag);
        QFETCH(QString, storedText);
        QFETCH(bool, expected);
        Rig rig;
        rig.write({{name, storedText}});

        // A number other than 1 is not reported as unusable, so the load stays clean.
        QVERIFY(rig.load().clean());
        QCOMPARE(rig.zustand.*flag, expected);
        QVERIFY(rig.save());

        // The save writes only 1 or 0, whatever text was read.
        QCOMPARE(rig.stored(name).toString(), expected ? "1" : "0");
    }

    // A hand edit or another program may store any number; the step is taken in its range.
    void rewindStepIsBroughtIntoItsRange_data() {
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<int>("expected");
        // The step is clamped to 1..20, even at both 32-bit limits, and the load still counts as
        // clean.
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("negative") << "-3" << 1;
        QTest::newRow("smallest number") << "-2147483648" << 1;
        QTest::newRow("lowest step") << "1" << 1;
        QTest::newRow("highest step") << "20" << 20;
        QTest::newRow("21") << "21" << 20;
        QTest::newRow("largest number") << "2147483647" << 20;
    }
    void rewindStepIsBroughtIntoItsRange() {
        QFETCH(QString, storedText);
        QFETCH(int, expected);
        Rig rig;
        rig.write({{"Ruecksprung", storedText}});

        QVERIFY(rig.load().clean());
        QCOMPARE(rig.zustand.Ruecksprung, expected);
        // inispeichern directly, since the window position plays no part here.
        QVERIFY(rig.store.inispeichern());
        QCOMPARE(rig.stored("Ruecksprung").toString(), QString::number(expected));
    }

    void reopeningOffLeavesTheCurrentFileUnreadAndSavesItEmpty() {
        Rig rig;
        // With reopening off, the stored current file is not read at all.
        rig.write({{"letzte bearbeitete Datei wiederladen", 0},
                   {"aktuell bearbeitetes File", "/diktat.mp3"}});

        rig.load();
        QCOMPARE(rig.zustand.aktuellesFile, QString());

        rig.zustand.aktuellesFile = QStringLiteral("/offen.mp3");
        // A save with reopening off writes the current file empty even while one is open.
        QVERIFY(rig.save());
        QCOMPARE(rig.stored("aktuell bearbeitetes File").toString(), QString());
    }

    // Through the real tidy: "a" and "b" are files, "weg" is gone, "ordner" is a folder and
    // "gesperrt" a file nobody may read; a name is stored with its marker as "name@marker".
    void recentEntriesAreTidiedAfterLoading_data() {
        QTest::addColumn<QStringList>("storedEntries");
        QTest::addColumn<QStringList>("expected");
        // An empty row has no "@", so no name is written for that number; the expected lists show
        // the later entries closing up and the free places coming last.
        QTest::newRow("entry 2 absent closes up")
            << QStringList{"a@11", "", "b@33"} << QStringList{"a@11", "b@33", "", "", ""};
        QTest::newRow("gone file and folder leave with their markers")
            << QStringList{"weg@44", "a@11", "ordner@55", "b@33"}
            << QStringList{"a@11", "b@33", "", "", ""};
        // Of two entries for the same file, the first one stays with its marker.
        QTest::newRow("a repeat leaves")
            << QStringList{"a@11", "a@22", "b@33"} << QStringList{"a@11", "b@33", "", "", ""};
        QTest::newRow("an unreadable file stays a file")
            << QStringList{"gesperrt@7"} << QStringList{"gesperrt@7", "", "", "", ""};
    }
    void recentEntriesAreTidiedAfterLoading() {
        QFETCH(QStringList, storedEntries);
        QFETCH(QStringList, expected);
        Rig rig;
        MainDisplay shown;
        RecentFiles recent(rig.zustand, shown);
        // Here the tidy is the real Files_ordnen on the same run state, so the load's single
        // callback rearranges the entries.
        rig.tidy = [&recent] { recent.Files_ordnen(); };
        QVariantMap values;
        for (int i = 0; i < storedEntries.size(); ++i) {
            const QStringList parts = storedEntries[i].split('@');
            if (parts.size() != 2)
                continue;
            const QString name = QStringLiteral("letzte bearbeitete Datei %1").arg(i + 1);
            // Entries are numbered from 1, and each marker is stored under the same name with "m"
            // added.
            values[name] = rig.dir.filePath("files/" + parts[0]);
            values[name + 'm'] = parts[1].toInt();
        }
        rig.realFile("a");
        rig.realFile("b");
        // No permissions at all, yet the expected list keeps it: a file that cannot be read still
        // counts as a file.
        QFile(rig.realFile("gesperrt")).setPermissions(QFileDevice::Permissions());
        QDir().mkpath(rig.dir.filePath("files/ordner"));
        rig.write(values);

        rig.load();

        QStringList entries;
        for (int i = 0; i < Zustand::kLetzteAnzahl; ++i) {
            const QString& path = rig.zustand.letzteDateien[i];
            const int marke = rig.zustand.letzteMarken[i];
            // A free entry shows only a marker it should not have.
            entries << (path.isEmpty() && marke == 0
                            ? QString()
                            : QFileInfo(path).fileName() + '@' + QString::number(marke));
        }
        QCOMPARE(entries, expected);
    }

    // Over a complete valid file, one value is replaced; only that one takes its default.
    void unusableValueTakesItsDefaultAndTheRestLoads_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value"); // invalid: the value is absent
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<Expectation>("expect");
        // reported is whether the load must name this value as unusable; expect turns a snapshot
        // of the full file into what the load must give.
        auto row = [](const char* title, const QString& name, const QVariant& value, bool reported,
                      Expectation expect) {
            QTest::newRow(title) << name << value << (reported ? QStringList{name} : QStringList{})
                                 << expect;
        };
        // The default step is 6 for text, for 11 digits, for an empty value and for a fraction
        // alike.
        const Expectation ruecksprung6 = [](Loaded& l) { l.zustand.Ruecksprung = 6; };
        row("Ruecksprung as text", "Ruecksprung", "abc", true, ruecksprung6);
        row("Ruecksprung beyond 32 bits", "Ruecksprung", "99999999999", true, ruecksprung6);
        row("Ruecksprung empty", "Ruecksprung", "", true, ruecksprung6);
        row("Ruecksprung as a fraction", "Ruecksprung", "7.5", true, ruecksprung6);
        row("flag as text", "kompatibler Modus", "abc", true,
            [](Loaded& l) { l.zustand.kompatibel = true; });
        // 4294967296 is 2^32. Cut to 32 bits it would read as 0, so it is reported instead, and
        // the flag keeps its default of true.
        row("flag of 2^32, which cut to 32 bits is 0", "Markierung automatisch laden", "4294967296",
            true, [](Loaded& l) { l.zustand.markeladen = true; });
        row("flag as a list", "Pedale als Schalter", QStringList{"1", "1"}, true,
            [](Loaded& l) { l.zustand.pedalschalter = false; });
        row("key name as a list", "HotKeyPlay", QStringList{"F6", "F7"}, true,
            [](Loaded& l) { l.zustand.HotKeyPlay = "F4"; });
        row("key name as a typed value", "HotKeyIndex", QRect(1, 2, 3, 4), true,
            [](Loaded& l) { l.zustand.HotKeyIndex = "F5"; });
        row("worklist key name as a list", "HotKeyErledigt", QStringList{"F6", "F7"}, true,
            [](Loaded& l) { l.zustand.HotKeyErledigt = "---"; });
        row("marker as text", "letzte bearbeitete Datei 2m", "abc", true,
            [](Loaded& l) { l.zustand.letzteMarken[1] = 0; });
        row("marker below 0", "letzte bearbeitete Datei 3m", "-3", true,
            [](Loaded& l) { l.zustand.letzteMarken[2] = 0; });
        // A marker that is absent is not reported and reads as 0.
        row("marker absent", "letzte bearbeitete Datei 1m", QVariant(), false,
            [](Loaded& l) { l.zustand.letzteMarken[0] = 0; });
        row("offset below 0", "letzte bearbeitete Datei 3v", "-3", true,
            [](Loaded& l) { l.zustand.versaetze.remove(l.zustand.letzteDateien[2]); });
        row("file's channel unknown", "letzte bearbeitete Datei 3k", "middle", true,
            [](Loaded& l) { l.zustand.kanaele.remove(l.zustand.letzteDateien[2]); });
        // An empty channel and an absent one both leave the file without a channel and without a
        // report, while an unknown word is reported.
        row("file's channel left empty", "letzte bearbeitete Datei 3k", "", false,
            [](Loaded& l) { l.zustand.kanaele.remove(l.zustand.letzteDateien[2]); });
        row("file's channel absent", "letzte bearbeitete Datei 3k", QVariant(), false,
            [](Loaded& l) { l.zustand.kanaele.remove(l.zustand.letzteDateien[2]); });
        row("reference format past the last", "Verweisformat", "4", true,
            [](Loaded& l) { l.zustand.Verweisformat = 0; });
        row("reference format below 0", "Verweisformat", "-1", true,
            [](Loaded& l) { l.zustand.Verweisformat = 0; });
        // A path stored as a list clears its entry and its marker together.
        row("path as a list", "letzte bearbeitete Datei 2", QStringList{"/a", "b.mp3"}, true,
            [](Loaded& l) {
                l.zustand.letzteDateien[1].clear();
                l.zustand.letzteMarken[1] = 0;
            });
        // Only left is unusable: x stays at the window's own 3, set just before the load, while
        // top still comes from the file.
        row("left edge as text keeps the window's own", "Windows left", "links", true,
            [](Loaded& l) { l.position.setX(3); });
        row("current file as a list", "aktuell bearbeitetes File", QStringList{"/a", "b"}, true,
            [](Loaded& l) { l.zustand.aktuellesFile.clear(); });
        row("server as a list", "Server/Host", QStringList{"https://a", "b"}, true,
            [](Loaded& l) { l.serverHost = QString::fromLatin1(kDefaultServerHost); });
        row("port device as a list", "Schnittstellen/COM2", QStringList{"/dev/a", "b"}, true,
            [](Loaded& l) { l.ports.remove("COM2"); });
        row("clarity filter as text", "Klang/Rauschminderung", "ein", true,
            [](Loaded& l) { l.zustand.Klang.noise = false; });
        row("clarity channel unknown", "Klang/Kanal", "middle", true,
            [](Loaded& l) { l.zustand.Klang.channel = audio::ClarityChannel::Both; });
        // A language not offered follows the system again: the language the start put in stays
        // (none here).
        row("language not offered", "Sprache", "Französisch", true, [](Loaded& l) {
            l.zustand.sprachwahl = "auto";
            l.zustand.sprache.clear();
        });
        // A language that is offered is not reported, and its display name is filled in.
        row("language chosen", "Sprache", "de", false, [](Loaded& l) {
            l.zustand.sprachwahl = "de";
            l.zustand.sprache = "Deutsch";
        });
    }
    void unusableValueTakesItsDefaultAndTheRestLoads() {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QStringList, reported);
        QFETCH(Expectation, expect);
        Rig rig;
        // Server and port are written first, so the complete file holds values that are not
        // defaults there too.
        rig.write({{"Server/Host", "https://diktat.example.org"},
                   {"Schnittstellen/COM2", "/dev/ttyACM1"}});
        rig.load();
        fillWithoutDefaults(rig.zustand, rig.window, 1);
        // A file holding every value unlike its default; the expected snapshot is taken from it
        // before the one value is replaced.
        QVERIFY(rig.save());
        Loaded expected = rig.loaded();
        expect(expected);
        rig.write({{name, value}});
        // The file exactly as the load will find it; the copy the store keeps must equal it byte
        // for byte.
        const QByteArray asFound = rig.bytes();
        // Set apart from the stored 31,41 so the "left edge as text" row can show which position
        // the window keeps.
        rig.window.move(3, 4);
        rig.tidied = 0;
        // QTest fails when an ignored message does not come, so the warning must come exactly when
        // a value is reported.
        if (!reported.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("defaults used for"));

        const SettingsLoadReport report = rig.load();

        QCOMPARE(rig.loaded().lines(), expected.lines());
        QCOMPARE(report.unusableValues, reported);
        // One tidy per load, even when a value is unusable.
        QCOMPARE(rig.tidied, 1);
        if (!reported.isEmpty()) {
            QFile copy(report.keptCopy);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), asFound);
        }
    }

    // Damage between two good lines; "keys" are HotKeyRueck and HotKeyStop as loaded.
    void damagedFileLoadsWhatItCanAndTheNextSaveMendsIt_data() {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QSettings::Status>("status");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("unusable");
        // FormatError marks damage that QSettings itself rejects; a value without a name or a
        // repeated name does not count as a format error.
        const auto format = QSettings::FormatError, none = QSettings::NoError;
        QTest::newRow("a line without an equals sign")
            << QByteArray("a line without an equals sign\n") << format << "F7 F9" << QStringList();
        QTest::newRow("binary junk with a NUL")
            << QByteArray("\x01\x02\xff\xfe junk").append('\0').append("junk\n") << format
            << "F7 F9" << QStringList();
        QTest::newRow("a line of 100 kB")
            << QByteArray(100000, 'x').append('\n') << format << "F7 F9" << QStringList();
        // After an open bracket the lines that follow no longer count as General, so HotKeyStop
        // keeps its default F3.
        QTest::newRow("a section without its bracket")
            << QByteArray("[Abschnitt\n") << format << "F7 F3" << QStringList();
        // Returning to [General] after the damaged section brings HotKeyStop back to F9.
        QTest::newRow("a damaged line in another section")
            << QByteArray("[Fremd]\nkaputt\n[General]\n") << format << "F7 F9" << QStringList();
        QTest::newRow("a value without a name")
            << QByteArray("=Wert\n") << none << "F7 F9" << QStringList();
        QTest::newRow("a repeated name, the last counts")
            << QByteArray("HotKeyRueck=F8\n") << none << "F8 F9" << QStringList();
        // 20 digits and a typed value that cannot be decoded both leave the file format intact,
        // but Ruecksprung is reported as unusable.
        QTest::newRow("a number of 20 digits") << QByteArray("Ruecksprung=99999999999999999999\n")
                                               << none << "F7 F9" << QStringList{"Ruecksprung"};
        QTest::newRow("a broken typed value") << QByteArray("Ruecksprung=@Variant(\x01\x02)\n")
                                              << none << "F7 F9" << QStringList{"Ruecksprung"};
    }
    void damagedFileLoadsWhatItCanAndTheNextSaveMendsIt() {
        QFETCH(QByteArray, damage);
        QFETCH(QSettings::Status, status);
        QFETCH(QString, keys);
        QFETCH(QStringList, unusable);
        Rig rig;
        // The damage sits between two good lines, so the value before it and the value after it
        // show how far the read got.
        const QByteArray damaged = "[General]\nHotKeyRueck=F7\n" + damage + "HotKeyStop=F9\n";
        rig.writeBytes(damaged);
        // The warning begins "Settings in " for a format error and for unusable values alike.
        const bool reported = status != QSettings::NoError || !unusable.isEmpty();
        if (reported)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings in "));

        const SettingsLoadReport report = rig.load();

        QCOMPARE(report.fileStatus, status);
        QCOMPARE(report.unusableValues, unusable);
        QCOMPARE(rig.zustand.HotKeyRueck + ' ' + rig.zustand.HotKeyStop, keys);
        QCOMPARE(rig.tidied, 1);
        if (reported) {
            QFile copy(report.keptCopy);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), damaged);
        }

        // The save rewrites the whole file without the damage, so the next load is clean and gives
        // the same keys.
        QVERIFY(rig.save());
        QVERIFY(rig.load().clean());
        QCOMPARE(rig.zustand.HotKeyRueck + ' ' + rig.zustand.HotKeyStop, keys);
    }

    // The typist reads what was replaced and where the file as found is kept, in the window's
    // language.
    void loadMessageIsInTheChosenLanguage() {
        Rig rig;
        rig.writeBytes("[General]\nRuecksprung=abc\n");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings in "));
        const SettingsLoadReport report = rig.load();
        Texte texte;
        // The same language name form as in fillWithoutDefaults: the message is built from texts
        // loaded for that language.
        texte.Texte_laden(QStringLiteral("Französi"));

        // The message lists the unusable names, then the path of the file as it was found.
        QCOMPARE(settingsLoadMessage(texte, report),
                 QStringLiteral("Certains réglages enregistrés étaient illisibles et ont été "
                                "remplacés par les valeurs par défaut.\n\nRuecksprung\n\n"
                                "Le fichier tel qu'il était : ") +
                     report.keptCopy);
        QVERIFY(!report.keptCopy.isEmpty());
    }

    // The user's own changes to the file while the program runs: a value added by hand and the
    // file's permissions stay; a stray line goes.
    void handEditWhileRunningIsKeptByTheNextSave() {
        Rig rig;
        rig.load();
        QVERIFY(rig.save());
        QFile file(rig.file());
        // Appends to a file the store has already written, as an edit made by hand while the
        // program runs.
        QVERIFY(file.open(QIODevice::Append));
        file.write("[Schnittstellen]\nCOM4=/dev/ttyACM0\na stray line\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QFileDevice::Permissions ownerOnly = QFileInfo(rig.file()).permissions();

        // The store must read the file again before writing it: the added port stays, the stray
        // line goes, and the owner-only permissions stay.
        QVERIFY(rig.save());

        QCOMPARE(rig.stored("Schnittstellen/COM4").toString(), "/dev/ttyACM0");
        QVERIFY(!rig.bytes().contains("stray"));
        QCOMPARE(QFileInfo(rig.file()).permissions(), ownerOnly);
    }

    void halfWrittenFileOfAKilledSaveIsNotTakenIn() {
        Rig rig;
        QDir().mkpath(QFileInfo(rig.file()).path());
        // A staged file as a killed save would leave it, cut off in the middle of a line, beside
        // the settings file.
        QFile staged(rig.file() + ".new");
        QVERIFY(staged.open(QIODevice::WriteOnly));
        // Spaces in QSettings keys are written as %20, so this line holds entry 3 as the store
        // would write it.
        staged.write("[General]\nletzte%20bearbeitete%20Datei%203=/alt.mp3\nRuecksp");
        staged.close();

        QVERIFY(rig.save());

        // Its entry 3 must not reach the new file, and the staged file is removed.
        QVERIFY(!rig.stored("letzte bearbeitete Datei 3").isValid());
        QVERIFY(!QFile::exists(staged.fileName()));
    }

    // `room` is how many bytes a file may grow to: 0 without a limit, or a place in the new file.
    void failedSaveIsReportedAndKeepsTheFile_data() {
        QTest::addColumn<OldFile>("oldFile");
        QTest::addColumn<qint64>("room");
        // A positive room limits file size while the save runs; 0 sets no limit, for the cases
        // that fail without a full disk.
        QTest::newRow("disk full") << OldFile::Plain << qint64(200);
        QTest::newRow("disk full, file with lines that do not parse")
            << OldFile::Damaged << qint64(200);
        QTest::newRow("disk full at a line end") << OldFile::Plain << kAtALineEnd;
        QTest::newRow("disk full inside the last line") << OldFile::Plain << kInsideTheLastLine;
        QTest::newRow("its folder cannot be made") << OldFile::FolderIsAFile << qint64(0);
        QTest::newRow("the file is a folder") << OldFile::IsAFolder << qint64(0);
        QTest::newRow("the file cannot be read") << OldFile::Unreadable << qint64(0);
    }
    void failedSaveIsReportedAndKeepsTheFile() {
        QFETCH(OldFile, oldFile);
        QFETCH(qint64, room);
        // Root reads a file even without read permission, so the unreadable case could not fail
        // there.
        if (oldFile == OldFile::Unreadable && geteuid() == 0)
            QSKIP("root reads every file");
        Rig rig;
        fillWithoutDefaults(rig.zustand, rig.window, 1);
        if (room < 0) {
            // The same save with room shows where the lines of the new file end.
            QVERIFY(rig.save());
            const QByteArray whole = rig.bytes();
            // At a line end, room runs to just past the first newline at or after the middle, so
            // the cut falls right after a whole line; inside the last line it is two bytes short
            // of the end.
            room =
                room == kAtALineEnd ? whole.indexOf('\n', whole.size() / 2) + 1 : whole.size() - 2;
        }
        switch (oldFile) {
        case OldFile::Plain:
        case OldFile::Unreadable:
            rig.writeBytes("[General]\nHotKeyRueck=F7\n");
            break;
        case OldFile::Damaged:
            rig.writeBytes("[General]\nHotKeyRueck=F7\nno equals sign\n");
            break;
        case OldFile::IsAFolder:
            // A folder takes the settings file's own path.
            QVERIFY(QDir().mkpath(rig.file()));
            break;
        case OldFile::FolderIsAFile:
            QVERIFY(QDir().mkpath(rig.dir.filePath("config")));
            // An empty file takes the place of the settings file's folder, so the folder cannot be
            // made.
            QVERIFY(QFile(QFileInfo(rig.file()).path()).open(QIODevice::WriteOnly));
            break;
        }
        // Taken before the permissions change; it is empty for both folder cases.
        const QByteArray before = rig.bytes();
        if (oldFile == OldFile::Unreadable)
            QFile(rig.file()).setPermissions(QFileDevice::WriteOwner);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be saved"));

        std::optional<FullDisk> full;
        // The limit stands only around the save, and reset lifts it before any check, so the
        // test's own reads and writes stay free.
        if (room > 0)
            full.emplace(room);

        const bool saved = rig.save();

        full.reset();

        QVERIFY(!saved);
        // Read permission is restored only so the old content can be compared.
        QFile(rig.file()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(rig.bytes(), before);
    }

    // A child keeps saving two complete sets in turn and is killed at random moments; the
    // file must hold one whole set every time.
    void killedSaveLeavesAWholeFile() {
        Rig rig;
        QStringList sets[2];
        for (int variant : {0, 1}) {
            fillWithoutDefaults(rig.zustand, rig.window, variant);
            // The lines each variant must give, taken from the run state and the window without
            // saving.
            sets[variant] = rig.loaded().lines();
        }
        for (int attempt = 0; attempt < 25; ++attempt) {
            QProcess child;
            // A new child on each attempt runs this binary with --keep-saving on the same settings
            // file.
            child.start(QCoreApplication::applicationFilePath(), {kKeepSavingArgument, rig.file()});
            // Waits for "saved", so at least one whole file exists before the kill.
            QVERIFY(child.waitForReadyRead(10000));
            // Up to 20 ms in microseconds, so the kill falls at varying places in the save loop.
            QThread::usleep(QRandomGenerator::global()->bounded(20000));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            // A kill ends the child with CrashExit; a normal exit would mean the child's own save
            // failed.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            // Killed between creating its lock and writing its process id into it, a writer
            // leaves an empty lock that Qt takes as stale only after 30 s; a lock with the id
            // of a dead writer is taken over at once, by the next child.
            const QString lock = rig.file() + ".new.lock";
            if (QFileInfo::exists(lock) && QFileInfo(lock).size() == 0)
                QFile::remove(lock);

            // load clears the run state and places the window from the stored position, which lies
            // on the screen, so the lines can equal one whole set.
            const SettingsLoadReport report = rig.load();

            // On failure the names of unusable values are shown.
            QVERIFY2(report.clean(), qPrintable(report.unusableValues.join(", ")));
            const QStringList lines = rig.loaded().lines();
            // On failure the lines as loaded are shown.
            QVERIFY2(lines == sets[0] || lines == sets[1], qPrintable(lines.join('\n')));
        }
        // A lock left by a killed writer does not stand in the way of the next save.
        QVERIFY(rig.save());
    }

    void leftoverUpdateFilesAreDeletedFromBothFolders() {
        Rig rig;
        // The names that must go, beside similar names that must stay.
        const QStringList leftovers = {"update.ini", "updater.exe", "horch.ini"};
        const QStringList others = {"horchupd.exe", "horch", "notiz.txt"};
        for (const QString& folder : {rig.programFolder(), rig.dataFolder()}) {
            QDir().mkpath(folder);
            for (const QString& name : leftovers + others) {
                QFile f(QDir(folder).filePath(name));
                QVERIFY(f.open(QIODevice::WriteOnly));
                // Content that looks like an update file with garbage after it, and read-only
                // permissions; the names decide, not the content. Removing a read-only file
                // depends only on its folder's permissions.
                f.write("[version]\ninfo=999\n\x01garbage");
                f.setPermissions(QFileDevice::ReadOwner);
            }
        }

        // Leftovers are removed during the load, from each update folder.
        rig.load();

        for (const QString& folder : {rig.programFolder(), rig.dataFolder()}) {
            QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                     QStringList({"horch", "horchupd.exe", "notiz.txt"}));
        }
    }

    void standardPlacesFollowTheDesktopFolders() {
        QTemporaryDir home;
        // Both desktop folders are moved into a temporary home for the test and restored when it
        // ends.
        const EnvironmentVariable config("XDG_CONFIG_HOME", home.filePath("c"));
        const EnvironmentVariable data("XDG_DATA_HOME", home.filePath("d"));

        const SettingsStore::Locations standard = SettingsStore::Locations::standard();

        // The settings file lies in the program's own folder under the configuration home.
        QCOMPARE(standard.settingsFile, home.filePath("c/Quellmark/Horchwerk.conf"));
        // The folder of the running binary comes first, then the program's folder under the data
        // home.
        QCOMPARE(standard.updateFolders, QStringList({QCoreApplication::applicationDirPath(),
                                                      home.filePath("d/Quellmark/Horchwerk")}));
    }
};

int main(int argc, char** argv) {
    // The application object is made before either branch, so
    // QCoreApplication::applicationFilePath works in the tests and QSettings works in the child.
    QCoreApplication app(argc, argv);
    // The child branch only saves and never runs a test.
    if (argc == 3 && qstrcmp(argv[1], kKeepSavingArgument) == 0)
        return keepSaving(QString::fromLocal8Bit(argv[2]));
    TestSettingsStore test;
    // Records this file's folder as the source path for finding test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_settings_store.moc"
