// Hotkeys: which keys the four commands and the worklist's answer to, the dispatch, the keys shown
// when a desktop answers late or with other keys or another program holds one, and on the test
// display the real grabs (with the lock keys on and Shift down, beside another program's grab),
// the worklist's keys in the whole program, and the typing of characters on every layout.
#include "app/Horchwerk.h"
#include "control/PositionReference.h"
#include "hotkeys/Hotkeys.h"
#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/X11KeysUp.h"
#include "platform/x11/X11WindowActivation.h"
#include "platform/x11/XTestKeyInjector.h"
#include "state/Zustand.h"
#include "support/DesktopSession.h"
#include "support/FakeDialogs.h"
#include "support/FakeHotkeys.h"
#include "support/FakePlayer.h"
#include "support/FakeSerialLines.h"
#include "support/FakeVolumeProgram.h"
#include "support/KeyEventLog.h"
#include "support/SilentWav.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <map>
#include <set>
#include <utime.h>
#include <vector>

namespace {

// The seven commands wired to a log of their names.
struct Commands {
    QStringList called;

    void wire(Hotkeys& hotkeys) {
        hotkeys.Taste_Rueck = [this] { called << QStringLiteral("rueck"); };
        hotkeys.Taste_Play = [this] { called << QStringLiteral("play"); };
        hotkeys.Taste_Stop = [this] { called << QStringLiteral("stop"); };
        hotkeys.Taste_Index = [this] { called << QStringLiteral("index"); };
        hotkeys.Taste_Naechstes = [this] { called << QStringLiteral("next"); };
        hotkeys.Taste_Erledigt = [this] { called << QStringLiteral("done"); };
        hotkeys.Taste_Zurueckgeben = [this] { called << QStringLiteral("hand back"); };
    }
};

// Rewind, play, stop and reference; then, where given, the worklist's Next, Done and Hand back.
void assign(Zustand& zustand, const QStringList& names) {
    zustand.HotKeyRueck = names[0];
    zustand.HotKeyPlay = names[1];
    zustand.HotKeyStop = names[2];
    zustand.HotKeyIndex = names[3];
    if (names.size() < 7)
        return;
    zustand.HotKeyNaechstes = names[4];
    zustand.HotKeyErledigt = names[5];
    zustand.HotKeyZurueckgeben = names[6];
}

// Whether another program could take each of these keys now.
bool keysFree(const QStringList& keys) {
    X11HotkeyService probe({}, false);
    std::vector<HotkeyRequest> requests;
    for (int i = 0; i < keys.size(); ++i)
        requests.push_back({i + 1, keys[i]});
    probe.bind(requests);
    return probe.heldElsewhere().empty();
}

// Presses and releases a key the way the test user would, through the X server.
void press(const QString& key) {
    fixtures::DesktopSession::run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

// The real X service with the four commands logged, bound to `names`.
struct X11Commands {
    X11HotkeyService service{QByteArray(), false};
    Zustand zustand;
    Hotkeys hotkeys{zustand, service};
    Commands commands;

    explicit X11Commands(const QStringList& names) {
        assign(zustand, names);
        commands.wire(hotkeys);
        hotkeys.Hotkey_initialisieren();
    }
};

// The whole program with the real keys of the test display and every other service faked.
struct ProgramWithRealKeys {
    FakeDialogs* dialogs = nullptr;
    std::unique_ptr<Horchwerk> program;

    explicit ProgramWithRealKeys(const QString& configFile) {
        Services services;
        services.player = std::make_unique<FakePlayer>();
        auto shown = std::make_unique<FakeDialogs>();
        dialogs = shown.get();
        services.dialogs = std::move(shown);
        services.shell = std::make_unique<FakeShell>();
        services.serial = std::make_unique<FakeSerialLines>();
        services.keys = std::make_unique<FakeKeyInjector>();
        services.volumeProgram = std::make_unique<FakeVolumeProgram>();
        services.bell = std::make_unique<SilentBell>();
        program = std::make_unique<Horchwerk>(std::move(services), QString(),
                                              SettingsStore::Locations{configFile, {}});
    }
};

// Another client of the test display: it turns lock keys on and holds keys, as other programs do.
class OtherClient {
public:
    OtherClient() : display_(XOpenDisplay(nullptr)) {}
    ~OtherClient() {
        lock(false, false);
        XCloseDisplay(display_);
    }

    void lock(bool numLock, bool capsLock) {
        const unsigned num = XkbKeysymToModifiers(display_, XK_Num_Lock);
        XkbLockModifiers(display_, XkbUseCoreKbd, num | LockMask,
                         (numLock ? num : 0) | (capsLock ? LockMask : 0));
        XSync(display_, False);
    }
    // One combination only: by default the plain key, so that ours with lock keys would still
    // succeed; `numLock` the key with NumLock on.
    void grab(KeySym keysym, bool numLock = false) {
        XGrabKey(display_, XKeysymToKeycode(display_, keysym),
                 numLock ? XkbKeysymToModifiers(display_, XK_Num_Lock) : 0,
                 DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
        XSync(display_, False);
    }
    // Every keycode's keysyms, as the core protocol tells them.
    std::vector<KeySym> keymap() {
        int low = 0, high = 0, width = 0;
        XDisplayKeycodes(display_, &low, &high);
        KeySym* map = XGetKeyboardMapping(display_, KeyCode(low), high - low + 1, &width);
        std::vector<KeySym> keysyms(map, map + (high - low + 1) * width);
        XFree(map);
        return keysyms;
    }

private:
    Display* display_;
};

} // namespace

class HotkeysTest : public QObject {
    Q_OBJECT

private slots:
    void registration_data() {
        QTest::addColumn<QStringList>("names"); // rewind, play, stop, reference[, worklist's]
        QTest::addColumn<QStringList>("heldElsewhere");
        QTest::addColumn<QString>("bound");

        QTest::newRow("defaults") << QStringList{"F2", "F4", "F3", "F5"} << QStringList{}
                                  << "175 F2, 176 F4, 177 F3, 178 F5";
        QTest::newRow("--- binds nothing")
            << QStringList{"F2", "---", "F3", "F5"} << QStringList{} << "175 F2, 177 F3, 178 F5";
        QTest::newRow("lower case binds nothing")
            << QStringList{"F2", "F4", "F3", "f5"} << QStringList{} << "175 F2, 176 F4, 177 F3";
        QTest::newRow("F12, which the list does not offer")
            << QStringList{"F2", "F4", "F12", "F5"} << QStringList{}
            << "175 F2, 176 F4, 177 F12, 178 F5";
        QTest::newRow("no key names")
            << QStringList{"F1", "F13", "F02", " F5"} << QStringList{} << "";
        QTest::newRow("empty") << QStringList{"", "F4", "F3", "F5"} << QStringList{}
                               << "176 F4, 177 F3, 178 F5";
        QTest::newRow("all ---") << QStringList{"---", "---", "---", "---"} << QStringList{} << "";
        QTest::newRow("one key for two commands: the first in order keeps it")
            << QStringList{"F2", "F4", "F4", "F5"} << QStringList{} << "175 F2, 176 F4, 178 F5";
        QTest::newRow("a key another program holds")
            << QStringList{"F2", "F4", "F3", "F5"} << QStringList{"F4"} << "175 F2, 177 F3, 178 F5";
        QTest::newRow("Next on F9") << QStringList{"F2", "F4", "F3", "F5", "F9", "---", "---"}
                                    << QStringList{} << "175 F2, 176 F4, 177 F3, 178 F5, 179 F9";
        QTest::newRow("all three worklist keys")
            << QStringList{"---", "---", "---", "---", "F9", "F10", "F11"} << QStringList{}
            << "179 F9, 180 F10, 181 F11";
        QTest::newRow("a worklist key one of the four has: the four keep it")
            << QStringList{"F2", "F4", "F3", "F5", "F5", "---", "---"} << QStringList{}
            << "175 F2, 176 F4, 177 F3, 178 F5";
    }

    // An unset worklist key asks for nothing, not even a shortcut without a key that a desktop
    // would list; the four ask for theirs always.
    void unsetWorklistKeysAskForNothing_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("asked");

        QTest::newRow("as at first") << QStringList{"F2", "F4", "F3", "F5", "---", "---", "---"}
                                     << QList<int>{175, 176, 177, 178};
        QTest::newRow("Done set") << QStringList{"---", "---", "---", "---", "---", "F10", "---"}
                                  << QList<int>{175, 176, 177, 178, 180};
        QTest::newRow("empty and not a key name")
            << QStringList{"F2", "F4", "F3", "F5", "", "f10", "F13"}
            << QList<int>{175, 176, 177, 178};
    }
    void unsetWorklistKeysAskForNothing() {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, asked);
        Zustand zustand;
        FakeHotkeyService service;
        Hotkeys hotkeys(zustand, service);
        assign(zustand, names);

        hotkeys.Hotkey_initialisieren();

        QList<int> identifiers;
        for (const HotkeyRequest& request : service.requests)
            identifiers << request.identifier;
        QCOMPARE(identifiers, asked);
    }
    void registration() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, heldElsewhere);
        QFETCH(QString, bound);
        Zustand zustand;
        FakeHotkeyService service;
        service.heldByOthers = heldElsewhere;
        Hotkeys hotkeys(zustand, service);
        assign(zustand, names);

        hotkeys.Hotkey_initialisieren();

        QCOMPARE(service.boundKeys(), bound);
    }

    // After the defaults were bound, a new assignment: each command answers to its new key only.
    void reregistration_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("bound");

        QTest::newRow("unchanged")
            << QStringList{"F2", "F4", "F3", "F5"} << "175 F2, 176 F4, 177 F3, 178 F5";
        QTest::newRow("play moves to F6")
            << QStringList{"F2", "F6", "F3", "F5"} << "175 F2, 176 F6, 177 F3, 178 F5";
        QTest::newRow("play to ---")
            << QStringList{"F2", "---", "F3", "F5"} << "175 F2, 177 F3, 178 F5";
        QTest::newRow("rewind and stop swap keys")
            << QStringList{"F3", "F4", "F2", "F5"} << "175 F3, 176 F4, 177 F2, 178 F5";
        QTest::newRow("reference takes play's key")
            << QStringList{"F2", "---", "F3", "F4"} << "175 F2, 177 F3, 178 F4";
        QTest::newRow("all ---") << QStringList{"---", "---", "---", "---"} << "";
    }
    void reregistration() {
        QFETCH(QStringList, names);
        QFETCH(QString, bound);
        Zustand zustand;
        FakeHotkeyService service;
        Hotkeys hotkeys(zustand, service);
        hotkeys.Hotkey_initialisieren();
        assign(zustand, names);

        hotkeys.Hotkey_initialisieren();

        QCOMPARE(service.boundKeys(), bound);
    }

    void dispatch_data() {
        QTest::addColumn<int>("identifier");
        QTest::addColumn<QStringList>("called");

        QTest::newRow("175") << 175 << QStringList{"rueck"};
        QTest::newRow("176") << 176 << QStringList{"play"};
        QTest::newRow("177") << 177 << QStringList{"stop"};
        QTest::newRow("178") << 178 << QStringList{"index"};
        QTest::newRow("179") << 179 << QStringList{"next"};
        QTest::newRow("180") << 180 << QStringList{"done"};
        QTest::newRow("181") << 181 << QStringList{"hand back"};
        QTest::newRow("174") << 174 << QStringList{};
        QTest::newRow("182") << 182 << QStringList{};
        QTest::newRow("0") << 0 << QStringList{};
    }
    void dispatch() {
        QFETCH(int, identifier);
        QFETCH(QStringList, called);
        Zustand zustand;
        FakeHotkeyService service;
        Hotkeys hotkeys(zustand, service);
        Commands commands;
        commands.wire(hotkeys);

        emit service.pressed(identifier);

        QCOMPARE(commands.called, called);
    }

    // Play asks for F4. A desktop may answer later, or give another key; the window shows the
    // key in use, and a name changed since the binding as it stands.
    void keyInUse_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("desktopGives"); // empty: the key asked for
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("changedTo"); // empty: unchanged after the binding
        QTest::addColumn<QString>("shown");

        const auto row = [](const char* name, const char* stored, const char* desktopGives,
                            bool answered, const char* changedTo, const char* shown) {
            QTest::newRow(name) << QString(stored) << QString(desktopGives) << answered
                                << QString(changedTo) << QString(shown);
        };
        row("answered at once", "F4", "", true, "", "F4");
        row("no answer yet", "F4", "<Control>F4", false, "", "F4");
        row("another key", "F4", "<Control>F4", true, "", "<Control>F4");
        row("changed since", "F4", "<Control>F4", true, "F6", "F6");
        row("changed back", "F4", "<Control>F4", true, "F4", "<Control>F4");
        row("no key name: shown as stored", "f4", "", true, "", "f4");
        row("held elsewhere: shown as stored", "F4", "F11", true, "", "F4");
    }
    void keyInUse() {
        QFETCH(QString, stored);
        QFETCH(QString, desktopGives);
        QFETCH(bool, answered);
        QFETCH(QString, changedTo);
        QFETCH(QString, shown);
        Zustand zustand;
        zustand.HotKeyPlay = stored;
        FakeHotkeyService service;
        service.answerLater = true;
        service.heldByOthers = QStringList{"F11"};
        if (!desktopGives.isEmpty())
            service.desktopChooses[stored] = desktopGives;
        Hotkeys hotkeys(zustand, service);
        int reports = 0;
        hotkeys.Belegung_gemeldet = [&] { ++reports; };

        hotkeys.Hotkey_initialisieren();
        if (answered)
            service.answer();
        if (!changedTo.isEmpty())
            zustand.HotKeyPlay = changedTo;

        QCOMPARE(hotkeys.keyInUse(Hotkeys::kPlay), shown);
        QCOMPARE(reports, answered ? 1 : 0);
        QCOMPARE(hotkeys.keyInUse(Hotkeys::kRueck), QStringLiteral("F2"));
    }

    // The panels name only keys that reach the program: a key the desktop left without a
    // binding shows as none, once the desktop has answered for the key as it is stored, and so
    // does a key the desktop has not answered for yet (it may be asking the user); on a
    // desktop without system-wide keys, its own shortcuts decide, once they are read.
    void givenNoKey_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("desktopGives"); // for F4; "-": nothing
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("shortcutFor"); // the desktop's own shortcut; "-": none read
        QTest::addColumn<bool>("none");
        QTest::addColumn<bool>("awaiting"); // shown as none until the desktop answers
        const auto row = [](const char* name, bool available, const char* gives, bool answered,
                            const char* shortcut, bool none, bool awaiting) {
            QTest::newRow(name) << available << QString(gives) << answered << QString(shortcut)
                                << none << awaiting;
        };
        row("bound", true, "F4", true, "-", false, false);
        row("another key", true, "<Control>F9", true, "-", false, false);
        row("left without a key", true, "", true, "-", true, false);
        row("not answered yet", true, "", false, "-", false, true);
        row("no system-wide keys, shortcuts not read", false, "", true, "-", false, false);
        row("no system-wide keys, no shortcut", false, "", true, "", true, false);
        row("no system-wide keys, a shortcut", false, "", true, "F4", false, false);
    }
    void givenNoKey() {
        QFETCH(bool, available);
        QFETCH(QString, desktopGives);
        QFETCH(bool, answered);
        QFETCH(QString, shortcutFor);
        QFETCH(bool, none);
        QFETCH(bool, awaiting);
        Zustand zustand;
        FakeHotkeyService service;
        service.isAvailable = available;
        service.answerLater = true;
        service.desktopChooses[QStringLiteral("F4")] = desktopGives;
        Hotkeys hotkeys(zustand, service);
        hotkeys.Hotkey_initialisieren();
        if (answered)
            service.answer();
        if (shortcutFor == QLatin1String("F4"))
            hotkeys.setDesktopShortcuts({{Hotkeys::kPlay, shortcutFor}});
        else if (shortcutFor.isEmpty())
            hotkeys.setDesktopShortcuts({});
        QCOMPARE(hotkeys.givenNoKey(Hotkeys::kPlay), none);
        QCOMPARE(hotkeys.awaitingAnswer(Hotkeys::kPlay), awaiting);
        // A key changed since the binding is not judged until it is bound.
        zustand.HotKeyPlay = QStringLiteral("F6");
        QVERIFY(!hotkeys.givenNoKey(Hotkeys::kPlay));
        QVERIFY(!hotkeys.awaitingAnswer(Hotkeys::kPlay));
    }

    // A key another program holds is said once at the start and once after each change of
    // keys; binding the same keys again says nothing. A key chosen but not yet bound is shown
    // as it stands.
    void keysHeldElsewhereAreToldOncePerChange() {
        Zustand zustand;
        FakeHotkeyService service;
        service.heldByOthers = QStringList{"F4"};
        Hotkeys hotkeys(zustand, service);
        std::vector<std::vector<int>> told;
        hotkeys.Tasten_besetzt = [&](const std::vector<int>& identifiers) {
            told.push_back(identifiers);
        };

        hotkeys.Hotkey_initialisieren();
        QCOMPARE(told, (std::vector<std::vector<int>>{{Hotkeys::kPlay}}));
        QVERIFY(hotkeys.heldElsewhere(Hotkeys::kPlay));
        QVERIFY(!hotkeys.heldElsewhere(Hotkeys::kRueck));
        hotkeys.Hotkey_initialisieren();
        QCOMPARE(told.size(), size_t(1));

        zustand.HotKeyPlay = QStringLiteral("F6");
        QVERIFY(!hotkeys.heldElsewhere(Hotkeys::kPlay));
        hotkeys.Hotkey_initialisieren();
        QCOMPARE(told.size(), size_t(1));

        assign(zustand, {"F2", "F6", "F4", "F5"});
        hotkeys.Hotkey_initialisieren();
        QCOMPARE(told.back(), std::vector<int>{Hotkeys::kStop});
        QVERIFY(!hotkeys.heldElsewhere(Hotkeys::kPlay));
    }

    // The whole program beside another program that holds F4: the play panel shows no key and
    // tells why, and one message names the key.
    void programShowsAKeyHeldElsewhereAsNoKey() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        OtherClient other;
        other.grab(XK_F4);
        QTemporaryDir config;
        ProgramWithRealKeys rig(config.filePath(QStringLiteral("Horchwerk.conf")));
        Horchwerk& program = *rig.program;
        FakeDialogs& shown = *rig.dialogs;

        const auto* play = program.window().findChild<QLabel*>(QStringLiteral("StatusPanel3"));
        QVERIFY(play);
        QVERIFY2(play->text().endsWith(QStringLiteral("\u2014")), qPrintable(play->text()));
        QVERIFY(!play->toolTip().isEmpty());
        const auto* reference = program.window().findChild<QLabel*>(QStringLiteral("StatusPanel0"));
        QVERIFY(reference->text().endsWith(QStringLiteral("F5")));
        QVERIFY(reference->toolTip().isEmpty());
        QTRY_COMPARE(shown.shown.size(), 1);
        QVERIFY2(shown.shown.front().contains(QStringLiteral("Play F4")),
                 qPrintable(shown.shown.front()));
    }

    // The whole program with an incoming folder of two dictations, the older first: its worklist
    // keys work while another program has the focus, and the keys of the commands left without
    // one stay free for other programs.
    void worklistKeysReachTheWorklist_data() {
        QTest::addColumn<QStringList>("keys"); // Next, Done, Hand back
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("waiting"); // left in the folder

        QTest::newRow("Next opens the first new dictation")
            << QStringList{"F9", "---", "---"} << QStringList{"F9"} << "a.wav"
            << QStringList{"a.wav", "b.wav"};
        QTest::newRow("Done moves it away and opens the next")
            << QStringList{"F9", "F10", "---"} << QStringList{"F9", "F10"} << "b.wav"
            << QStringList{"b.wav"};
    }
    void worklistKeysReachTheWorklist() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        QFETCH(QStringList, keys);
        QFETCH(QStringList, pressed);
        QFETCH(QString, opened);
        QFETCH(QStringList, waiting);
        QTemporaryDir config;
        QTemporaryDir incoming;
        for (const auto& [name, age] : {std::pair{"a.wav", 120}, std::pair{"b.wav", 60}}) {
            const QString path = incoming.filePath(QLatin1String(name));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(silentWav(1));
            file.close();
            const utimbuf times{time(nullptr) - age, time(nullptr) - age};
            QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
        }
        const QString configFile = config.filePath(QStringLiteral("Horchwerk.conf"));
        {
            QSettings settings(configFile, QSettings::IniFormat);
            settings.setValue(QStringLiteral("HotKeyNaechstes"), keys[0]);
            settings.setValue(QStringLiteral("HotKeyErledigt"), keys[1]);
            settings.setValue(QStringLiteral("HotKeyZurueckgeben"), keys[2]);
            settings.setValue(QStringLiteral("Arbeitsliste/Ordner"), incoming.path());
            settings.setValue(QStringLiteral("Arbeitsliste/Ruhezeit"), 0);
        }
        ProgramWithRealKeys rig(configFile);
        Horchwerk& program = *rig.program;
        QTRY_COMPARE_WITH_TIMEOUT(program.remoteCommands().worklist().size(), 2, 10000);

        QStringList others;
        for (int n = 6; n <= 12; ++n)
            if (!keys.contains(QStringLiteral("F%1").arg(n)))
                others << QStringLiteral("F%1").arg(n);
        QVERIFY(keysFree(others));
        QVERIFY(!keysFree({keys[0]}));
        for (const QString& key : pressed) {
            const QString before = program.display().path();
            press(key);
            QTRY_VERIFY(!program.display().path().isEmpty() && program.display().path() != before);
        }

        QCOMPARE(program.display().path(), incoming.filePath(opened));
        QCOMPARE(QDir(incoming.path()).entryList(QDir::Files), waiting);
    }

    void notAvailable_data() {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("wayland");

        QTest::newRow("no X server") << QByteArray(":4711") << false;
        QTest::newRow("Wayland session") << QByteArray() << true;
    }
    // The program goes on without system-wide keys, and the window can tell the user why.
    void notAvailable() {
        QFETCH(QByteArray, display);
        QFETCH(bool, wayland);
        X11HotkeyService service(display, wayland);
        QSignalSpy answers(&service, &HotkeyService::bound);

        service.bind({{Hotkeys::kPlay, QStringLiteral("F4")}});

        QVERIFY(!service.available());
        QCOMPARE(answers.size(), 1);
        QVERIFY(answers.front().front().value<HotkeyService::Triggers>().empty());
    }
    void injectorWithoutDisplaySendsNothing() {
        XTestKeyInjector injector(":4711");
        QVERIFY(!injector.available());
        injector.type(QStringLiteral("<<83>>"));
    }

    // The keys stay clear of F2 to F5, which the real program in the window tests holds.
    void x11KeysReachCommands_data() {
        QTest::addColumn<bool>("numLock");
        QTest::addColumn<bool>("capsLock");
        QTest::addColumn<QString>("held"); // a modifier the typist still holds

        QTest::newRow("no lock") << false << false << "";
        QTest::newRow("NumLock") << true << false << "";
        QTest::newRow("CapsLock") << false << true << "";
        QTest::newRow("NumLock and CapsLock") << true << true << "";
        QTest::newRow("Shift") << false << false << "shift+";
        QTest::newRow("Shift, NumLock and CapsLock") << true << true << "shift+";
    }
    void x11KeysReachCommands() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        QFETCH(bool, numLock);
        QFETCH(bool, capsLock);
        QFETCH(QString, held);
        X11Commands rig({"F10", "F9", "---", "---"});
        QVERIFY(rig.service.available());
        OtherClient other;
        other.lock(numLock, capsLock);

        press(held + QStringLiteral("F9"));
        press(held + QStringLiteral("F10"));
        press(held + QStringLiteral("F9"));

        // One call per press: neither the release nor anything else calls again.
        QTRY_COMPARE(rig.commands.called, (QStringList{"play", "rueck", "play"}));
    }
    // Ctrl and Alt with the key stay the desktop's and the focused program's.
    void x11OtherModifiersAreNotTaken() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        X11Commands rig({"F10", "F9", "---", "---"});

        press(QStringLiteral("ctrl+F9"));
        press(QStringLiteral("alt+F9"));
        press(QStringLiteral("F10"));

        QTRY_COMPARE(rig.commands.called, QStringList{"rueck"});
        QTest::qWait(200);
        QCOMPARE(rig.commands.called, QStringList{"rueck"});
    }
    // The server repeats a held key; the command runs once for the press.
    void x11HeldKeyCallsOnce() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        X11Commands rig({"F10", "F9", "---", "---"});

        fixtures::DesktopSession::run(QStringLiteral("xdotool"),
                                      {"keydown", "F9", "sleep", "1", "keyup", "F9"});
        press(QStringLiteral("F10"));

        QTRY_COMPARE(rig.commands.called, (QStringList{"play", "rueck"}));
    }
    void x11ReassignedKeys() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        X11HotkeyService service({}, false);
        Zustand zustand;
        Hotkeys hotkeys(zustand, service);
        Commands commands;
        commands.wire(hotkeys);
        assign(zustand, {"F9", "F10", "F11", "---"});
        hotkeys.Hotkey_initialisieren();
        // Rewind and stop swap keys, the reference takes play's key.
        assign(zustand, {"F11", "---", "F9", "F10"});

        hotkeys.Hotkey_initialisieren();
        press(QStringLiteral("F9"));
        press(QStringLiteral("F10"));
        press(QStringLiteral("F11"));

        QTRY_COMPARE(commands.called, (QStringList{"stop", "index", "rueck"}));
    }
    // Another program holds F11 plainly, or only with NumLock on, which costs only that
    // combination.
    void x11KeyHeldByAnotherProgram_data() {
        QTest::addColumn<bool>("onlyWithNumLock");
        QTest::addColumn<QStringList>("called");

        QTest::newRow("the plain key") << false << QStringList{"play"};
        QTest::newRow("NumLock+F11 only") << true << QStringList{"stop", "play"};
    }
    void x11KeyHeldByAnotherProgram() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        QFETCH(bool, onlyWithNumLock);
        QFETCH(QStringList, called);
        OtherClient other;
        other.grab(XK_F11, onlyWithNumLock);
        X11HotkeyService service({}, false);
        QSignalSpy answers(&service, &HotkeyService::bound);
        Zustand zustand;
        assign(zustand, {"---", "F9", "F11", "---"});
        Hotkeys hotkeys(zustand, service);
        Commands commands;
        commands.wire(hotkeys);

        hotkeys.Hotkey_initialisieren();
        press(QStringLiteral("F11"));
        press(QStringLiteral("F9"));

        QTRY_COMPARE(commands.called, called);
        // The answer came with the binding, and names only the keys that were got.
        HotkeyService::Triggers got{{Hotkeys::kPlay, QStringLiteral("F9")}};
        if (onlyWithNumLock)
            got[Hotkeys::kStop] = QStringLiteral("F11");
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.front().front().value<HotkeyService::Triggers>(), got);
        QCOMPARE(service.heldElsewhere().count(Hotkeys::kStop) == 1, !onlyWithNumLock);
        QCOMPARE(hotkeys.heldElsewhere(Hotkeys::kStop), !onlyWithNumLock);
    }

    // The characters arrive whatever the layout, and whatever the typist holds down meanwhile.
    // A second text given at once follows the first; the client sees no key pressed again at
    // the instant it was released (which it would take for auto-repeat).
    void x11TypedReference_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("typist"); // "shift": holds Shift; "caps": CapsLock is on

        for (const char* layout : {"de", "us", "fr", "gb", "ch"})
            QTest::newRow(layout) << layout << "";
        QTest::newRow("us, Shift held") << "us"
                                        << "shift";
        QTest::newRow("fr, Shift held") << "fr"
                                        << "shift";
        QTest::newRow("de, CapsLock") << "de"
                                      << "caps";
    }
    void x11TypedReference() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        QFETCH(QString, layout);
        QFETCH(QString, typist);
        fixtures::LayoutOnDisplay onDisplay(layout);
        QWidget window;
        auto* edit = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(edit);
        fixtures::KeyEventLog log;
        edit->installEventFilter(&log);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        XTestKeyInjector injector;
        QVERIFY(injector.available());
        OtherClient other;
        if (typist == QLatin1String("shift"))
            fixtures::DesktopSession::run(QStringLiteral("xdotool"), {"keydown", "Shift_L"});
        if (typist == QLatin1String("caps"))
            other.lock(false, true);

        injector.type(*PositionReference::Verweis(QStringLiteral("83")));
        injector.type(*PositionReference::Verweis(QStringLiteral("1234567890")));
        injector.type(*PositionReference::Verweis(QStringLiteral("1100")));
        QTest::qWait(300);
        if (typist == QLatin1String("shift"))
            fixtures::DesktopSession::run(QStringLiteral("xdotool"), {"keyup", "Shift_L"});

        QTRY_COMPARE(edit->text(), QStringLiteral("<<83>><<1234567890>><<1100>>"));
        QCOMPARE(log.autoRepeats, 0);
        QCOMPARE(log.sameInstant, 0);
    }
    // A reference asked for from elsewhere (a desktop shortcut) waits while a key is down, and
    // runs at once when none is.
    void x11StepsWaitForTheKeysToComeUp() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        X11KeysUp keysUp;
        QStringList ran;
        keysUp.then([&] { ran << QStringLiteral("at once"); });
        QCOMPARE(ran, QStringList{"at once"});

        fixtures::DesktopSession::run(QStringLiteral("xdotool"), {"keydown", "F8"});
        keysUp.then([&] { ran << QStringLiteral("first"); });
        keysUp.then([&] { ran << QStringLiteral("second"); });
        QTest::qWait(300);
        QCOMPARE(ran.size(), 1);
        fixtures::DesktopSession::run(QStringLiteral("xdotool"), {"keyup", "F8"});
        QTRY_COMPARE(ran, (QStringList{"at once", "first", "second"}));
    }
    // The keycodes lent to the characters are empty again afterwards.
    void x11KeymapIsGivenBack() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        fixtures::LayoutOnDisplay german(QStringLiteral("de"));
        OtherClient other;
        const std::vector<KeySym> before = other.keymap();
        {
            XTestKeyInjector injector;
            injector.type(QStringLiteral("<<83>>"));
            QVERIFY(other.keymap() != before);
        }
        QVERIFY(other.keymap() == before);
    }

    void startupTimes_data() {
        QTest::addColumn<QString>("startupId");
        QTest::addColumn<qulonglong>("time");
        QTest::newRow("file manager") << "nautilus-2141-host-horch-3_TIME48152" << 48152ull;
        QTest::newRow("none") << QString() << 0ull;
        QTest::newRow("no time") << "kde-launch-1234" << 0ull;
        QTest::newRow("time not at the end") << "x_TIME12_y" << 0ull;
        QTest::newRow("beyond the range") << "x_TIME99999999999999999999999" << 0ull;
    }
    void startupTimes() {
        QFETCH(QString, startupId);
        QFETCH(qulonglong, time);
        QCOMPARE(qulonglong(x11::startupTime(startupId)), time);
    }

    // A window manager gets the request as a task bar sends it, with the start's user time.
    void activationReachesTheWindowManagerAsTheUsersRequest() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        Display* listener = XOpenDisplay(nullptr);
        QVERIFY(listener);
        const Window root = DefaultRootWindow(listener);
        XSelectInput(listener, root, SubstructureNotifyMask);
        XSync(listener, False);
        const unsigned long window = 0x2a00007;
        QVERIFY(x11::requestActivation(window, QStringLiteral("horch-1_TIME4242")));
        const Atom activate = XInternAtom(listener, "_NET_ACTIVE_WINDOW", False);
        XEvent event{};
        bool seen = false;
        for (int i = 0; i < 200 && !seen; ++i) {
            while (!seen && XPending(listener)) {
                XNextEvent(listener, &event);
                seen = event.type == ClientMessage && event.xclient.message_type == activate;
            }
            if (!seen)
                QTest::qWait(10);
        }
        XCloseDisplay(listener);
        QVERIFY(seen);
        QCOMPARE(event.xclient.window, window);
        QCOMPARE(event.xclient.data.l[0], 2L);
        QCOMPARE(event.xclient.data.l[1], 4242L);
    }
};

int main(int argc, char** argv) {
    // The X tests want the real display; without one the rest runs offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HotkeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hotkeys.moc"
