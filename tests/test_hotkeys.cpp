// Hotkeys: which keys the four commands answer to, the dispatch, the keys shown when a desktop
// answers late or with other keys, and on the test display the real grabs (with the lock keys
// on, beside another program's grab) and the paced typing.
#include "control/PositionReference.h"
#include "hotkeys/Hotkeys.h"
#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/X11WindowActivation.h"
#include "platform/x11/XTestKeyInjector.h"
#include "state/Zustand.h"
#include "support/DesktopSession.h"
#include "support/FakeHotkeys.h"
#include "support/KeyEventLog.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <map>

namespace {

// The four commands wired to a log of their names.
struct Commands {
    QStringList called;

    void wire(Hotkeys& hotkeys) {
        hotkeys.Taste_Rueck = [this] { called << QStringLiteral("rueck"); };
        hotkeys.Taste_Play = [this] { called << QStringLiteral("play"); };
        hotkeys.Taste_Stop = [this] { called << QStringLiteral("stop"); };
        hotkeys.Taste_Index = [this] { called << QStringLiteral("index"); };
    }
};

void assign(Zustand& zustand, const QStringList& names) {
    zustand.HotKeyRueck = names[0];
    zustand.HotKeyPlay = names[1];
    zustand.HotKeyStop = names[2];
    zustand.HotKeyIndex = names[3];
}

// Presses and releases a key the way the test user would, through the X server.
void press(const QString& key) {
    fixtures::DesktopSession::run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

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
    // Only the combination without lock keys, so that ours with them would still succeed.
    void grab(KeySym keysym) {
        XGrabKey(display_, XKeysymToKeycode(display_, keysym), 0, DefaultRootWindow(display_),
                 False, GrabModeAsync, GrabModeAsync);
        XSync(display_, False);
    }
    bool shiftDown() {
        XkbStateRec state;
        XkbGetState(display_, XkbUseCoreKbd, &state);
        return state.mods & ShiftMask;
    }

private:
    Display* display_;
};

} // namespace

class HotkeysTest : public QObject {
    Q_OBJECT

private slots:
    void registration_data() {
        QTest::addColumn<QStringList>("names"); // rewind, play, stop, reference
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
    }
    void registration() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, heldElsewhere);
        QFETCH(QString, bound);
        Zustand zustand;
        FakeHotkeyService service;
        service.heldElsewhere = heldElsewhere;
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
        QTest::newRow("174") << 174 << QStringList{};
        QTest::newRow("179") << 179 << QStringList{};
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
        service.heldElsewhere = QStringList{"F11"};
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

        QVERIFY(!service.available());
        service.bind({{Hotkeys::kPlay, QStringLiteral("F4")}});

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

        QTest::newRow("no lock") << false << false;
        QTest::newRow("NumLock") << true << false;
        QTest::newRow("CapsLock") << false << true;
        QTest::newRow("NumLock and CapsLock") << true << true;
    }
    void x11KeysReachCommands() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        QFETCH(bool, numLock);
        QFETCH(bool, capsLock);
        X11HotkeyService service({}, false);
        QVERIFY(service.available());
        Zustand zustand;
        assign(zustand, {"F10", "F9", "---", "---"});
        Hotkeys hotkeys(zustand, service);
        Commands commands;
        commands.wire(hotkeys);
        hotkeys.Hotkey_initialisieren();
        OtherClient other;
        other.lock(numLock, capsLock);

        press(QStringLiteral("F9"));
        press(QStringLiteral("F10"));
        press(QStringLiteral("F9"));

        // One call per press: neither the release nor anything else calls again.
        QTRY_COMPARE(commands.called, (QStringList{"play", "rueck", "play"}));
    }
    // The server repeats a held key; the command runs once for the press.
    void x11HeldKeyCallsOnce() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        X11HotkeyService service({}, false);
        Zustand zustand;
        assign(zustand, {"F10", "F9", "---", "---"});
        Hotkeys hotkeys(zustand, service);
        Commands commands;
        commands.wire(hotkeys);
        hotkeys.Hotkey_initialisieren();

        fixtures::DesktopSession::run(QStringLiteral("xdotool"),
                                      {"keydown", "F9", "sleep", "1", "keyup", "F9"});
        press(QStringLiteral("F10"));

        QTRY_COMPARE(commands.called, (QStringList{"play", "rueck"}));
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
    void x11KeyHeldByAnotherProgram() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        OtherClient other;
        other.grab(XK_F11);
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

        QTRY_COMPARE(commands.called, QStringList{"play"});
        // The answer came with the binding, and names only the key that was got.
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.front().front().value<HotkeyService::Triggers>(),
                 (HotkeyService::Triggers{{Hotkeys::kPlay, QStringLiteral("F9")}}));
    }

    // With a German layout the keys give the angle brackets. A second text given while the first
    // is still being typed follows it; the client sees no key twice at one instant (which it
    // would take for auto-repeat), and no Shift stays down afterwards.
    void x11TypedReference() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        fixtures::LayoutOnDisplay german(QStringLiteral("de"));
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

        injector.type(*PositionReference::Verweis(QStringLiteral("83")));
        injector.type(*PositionReference::Verweis(QStringLiteral("1234567890")));

        QTRY_COMPARE(edit->text(), QStringLiteral("<<83>><<1234567890>>"));
        QCOMPARE(log.autoRepeats, 0);
        QCOMPARE(log.sameInstant, 0);
        QTRY_VERIFY(!OtherClient().shiftDown()); // the last release follows the last ">"
    }
    // A program that ends while it types lets go of the keys it holds.
    void x11TypingCutShortLeavesNoShiftDown() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        {
            XTestKeyInjector injector;
            injector.type(QStringLiteral(">")); // Shift goes down at once, the rest is paced
            QVERIFY(OtherClient().shiftDown());
        }
        QVERIFY(!OtherClient().shiftDown());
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
